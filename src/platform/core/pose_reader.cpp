#include "platform/core/pose_reader.h"

#include <algorithm>

#include "platform/core/transform.h"

namespace fb {

uint64_t PoseReader::StampAndPoseIfNewer(const Transform& t, uint64_t known, glm::vec3* position, glm::quat* rotation) {
  // The lowest part of the chain that changed: -1 the transform itself, n nothing.
  int n = static_cast<int>(chain_.size());
  int changed = n;
  uint64_t s = t.Stamp();
  if (&t != of_ || s != ownStamp_) {
    changed = -1;
  } else {
    for (int i = 0; i < n; ++i) {
      const uint64_t si = chain_[i]->Stamp();
      if (si != stamps_[i]) {
        changed = i;
        break;
      }
      s = std::max(s, si);
    }
  }
  if (changed == n) {
    if (s == known) return s;
    *position = n > 0 ? partial_[n - 1] : t.LocalPosition();
    *rotation = rotation_;
    return s;
  }

  // Parents below the change are as they were, and so is the chain up to the changed one;
  // above it the chain is walked afresh.
  if (changed < 0) {
    of_ = &t;
    ownStamp_ = s;
    chain_.clear();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) chain_.push_back(p);
  } else {
    chain_.resize(static_cast<size_t>(changed) + 1);
    for (const Transform* p = chain_.back()->Parent(); p; p = p->Parent()) chain_.push_back(p);
  }
  n = static_cast<int>(chain_.size());
  const int from = std::max(changed, 0);
  stamps_.resize(chain_.size());
  partial_.resize(chain_.size());
  for (int i = from; i < n; ++i) stamps_[i] = chain_[i]->Stamp();
  s = ownStamp_;
  for (int i = 0; i < n; ++i) s = std::max(s, stamps_[i]);

  // The same operations in the same order as Transform::GetPositionAndRotation.
  glm::vec3 p = from > 0 ? partial_[from - 1] : t.LocalPosition();
  for (int i = from; i < n; ++i) {
    const Transform& c = *chain_[i];
    p = c.LocalPosition() + c.LocalRotation() * (c.LocalScale() * p);
    partial_[i] = p;
  }
  if (n == 0) {
    rotation_ = t.LocalRotation();
  } else {
    glm::quat q = chain_[n - 1]->LocalRotation();
    for (int i = n - 2; i >= 0; --i) q = q * chain_[i]->LocalRotation();
    rotation_ = q * t.LocalRotation();
  }
  if (s == known) return s;
  *position = n > 0 ? p : t.LocalPosition();
  *rotation = rotation_;
  return s;
}

}  // namespace fb
