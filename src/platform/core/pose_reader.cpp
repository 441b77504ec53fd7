#include "platform/core/pose_reader.h"

#include <algorithm>

#include "platform/core/transform.h"

namespace fb {

uint64_t PoseReader::StampAndPoseIfNewer(const Transform& t, uint64_t known, glm::vec3* position, glm::quat* rotation,
                                         const PoseReader* near) {
  // The lowest part of the chain that changed: -1 the transform itself, n nothing.
  int n = static_cast<int>(chain_.size());
  int changed = n;
  uint64_t s = t.Stamp();
  if (&t != of_ || s != ownStamp_) {
    changed = -1;
  } else {
    for (int i = 0; i < n; ++i) {
      const uint64_t si = chain_[i].parent->Stamp();
      if (si != chain_[i].stamp) {
        changed = i;
        break;
      }
      s = std::max(s, si);
    }
  }
  if (changed == n) {
    if (s == known) return s;
    *position = n > 0 ? chain_[n - 1].partial : t.LocalPosition();
    *rotation = rotation_;
    return s;
  }

  // Parents below the change are as they were, and so is the chain up to the changed one;
  // above it the chain is walked afresh.
  if (changed < 0) {
    of_ = &t;
    ownStamp_ = s;
    chain_.clear();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) chain_.push_back({p, 0, glm::vec3(0), glm::quat(1, 0, 0, 0)});
  } else {
    chain_.resize(static_cast<size_t>(changed) + 1);
    for (const Transform* p = chain_.back().parent->Parent(); p; p = p->Parent()) chain_.push_back({p, 0, glm::vec3(0), glm::quat(1, 0, 0, 0)});
  }
  n = static_cast<int>(chain_.size());
  const int from = std::max(changed, 0);
  for (int i = from; i < n; ++i) chain_[i].stamp = chain_[i].parent->Stamp();
  s = ownStamp_;
  for (int i = 0; i < n; ++i) s = std::max(s, chain_[i].stamp);

  // The same operations in the same order as Transform::GetPositionAndRotation.
  glm::vec3 p = from > 0 ? chain_[from - 1].partial : t.LocalPosition();
  for (int i = from; i < n; ++i) {
    const Transform& c = *chain_[i].parent;
    p = c.LocalPosition() + c.LocalRotation() * (c.LocalScale() * p);
    chain_[i].partial = p;
  }
  if (n == 0) {
    rotation_ = t.LocalRotation();
  } else {
    // The top parents that `near` holds as they are now (the same transforms from the root
    // down, the same stamps) have the world rotations it found; below them the fold goes on.
    int shared = n;
    if (near && near != this) {
      for (int i = n - 1, j = near->Depth() - 1; i >= 0 && j >= 0; --i, --j) {
        const Link& mine = chain_[i];
        const Link& theirs = near->chain_[j];
        if (theirs.parent != mine.parent || theirs.stamp != mine.stamp) break;
        chain_[i].fold = theirs.fold;
        shared = i;
      }
    }
    // The same operations in the same order as the walk: down from the root.
    if (shared == n) chain_[--shared].fold = chain_[n - 1].parent->LocalRotation();
    for (int i = shared - 1; i >= 0; --i) chain_[i].fold = chain_[i + 1].fold * chain_[i].parent->LocalRotation();
    rotation_ = chain_[0].fold * t.LocalRotation();
  }
  if (s == known) return s;
  *position = n > 0 ? p : t.LocalPosition();
  *rotation = rotation_;
  return s;
}

}  // namespace fb
