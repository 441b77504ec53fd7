/*
 * Derives world poses by walking the parent chain and applying each level's scale, then rotation,
 * then translation. The world setters take the inverse path through the parent, store the result
 * as a local value and then take a fresh stamp, which is how stamp readers notice the move. The
 * pose is computed both recursively and by flat loops over a fixed array of ancestors; the two
 * must keep the same order of float operations to give equal results.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/entity.h"
#include "platform/core/math_util.h"

namespace fb {

Transform* Transform::Parent() const {
  Entity* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

// The maximum is enough because a new stamp exceeds all earlier ones: with stamps 5 here and 9 on
// the parent the result is 9, and a later change here might take 12, which then wins.
uint64_t Transform::ChainStamp() const {
  uint64_t s = stamp_;
  for (const Transform* t = Parent(); t; t = t->Parent()) s = std::max(s, t->stamp_);
  return s;
}

glm::vec3 Transform::Position() const {
  const Transform* p = Parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const {
  const Transform* p = Parent();
  return p ? p->Rotation() * localRotation_ : localRotation_;
}

uint64_t Transform::StampAndPoseIfNewer(uint64_t known, glm::vec3* position, glm::quat* rotation) const {
  constexpr int MAX_DEPTH = 32;
  const Transform* chain[MAX_DEPTH];
  int n = 0;
  uint64_t s = stamp_;
  for (const Transform* t = Parent(); t; t = t->Parent()) {
    // With more than 32 ancestors the array is full, so the work is handed to the recursive
    // methods, and the stamp is taken again over the whole chain.
    if (n == MAX_DEPTH) {
      s = ChainStamp();
      if (s != known) GetPositionAndRotation(position, rotation);
      return s;
    }
    chain[n++] = t;
    s = std::max(s, t->stamp_);
  }
  // Neither output is written on this path, so the caller must still hold the pose it read
  // earlier.
  if (s == known) return s;
  // The same operations in the same order as GetPositionAndRotation.
  glm::vec3 p = localPosition_;
  // chain[0] is the direct parent, so the point climbs outwards. Under an unrotated parent at (5,
  // 0, 0) with scale 2, local (1, 0, 0) becomes (7, 0, 0).
  for (int i = 0; i < n; ++i) p = chain[i]->localPosition_ + chain[i]->localRotation_ * (chain[i]->localScale_ * p);
  if (n == 0) {
    *position = localPosition_;
    *rotation = localRotation_;
    return s;
  }
  glm::quat q = chain[n - 1]->localRotation_;
  for (int i = n - 2; i >= 0; --i) q = q * chain[i]->localRotation_;
  *position = p;
  *rotation = q * localRotation_;
  return s;
}

void Transform::GetPositionAndRotation(glm::vec3* position, glm::quat* rotation) const {
  // The same operations in the same order as the recursive Position() and Rotation(): the
  // point goes up the chain from here, the rotation is multiplied down from the root.
  constexpr int MAX_DEPTH = 32;
  const Transform* chain[MAX_DEPTH];
  int n = 0;
  glm::vec3 p = localPosition_;
  for (const Transform* t = Parent(); t; t = t->Parent()) {
    if (n == MAX_DEPTH) {
      *position = Position();
      *rotation = Rotation();
      return;
    }
    chain[n++] = t;
    p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
  }
  if (n == 0) {
    *position = localPosition_;
    *rotation = localRotation_;
    return;
  }
  // Rounding makes quaternion products depend on grouping, so this starts at the root, as the
  // recursion in Rotation() does.
  glm::quat q = chain[n - 1]->localRotation_;
  for (int i = n - 2; i >= 0; --i) q = q * chain[i]->localRotation_;
  *position = p;
  *rotation = q * localRotation_;
}

glm::vec3 Transform::LossyScale() const {
  const Transform* p = Parent();
  return p ? p->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(glm::vec3 pos) {
  const Transform* p = Parent();
  localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
  MarkChanged();
}

void Transform::SetRotation(glm::quat q) {
  const Transform* p = Parent();
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // keeps rounding errors from building up in the stored quaternion.
  localRotation_ = glm::normalize(p ? glm::inverse(p->Rotation()) * q : q);
  MarkChanged();
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetEulerAngles(glm::vec3 d) { SetRotation(EulerToQuat(d)); }
void Transform::SetLocalEulerAngles(glm::vec3 d) {
  localRotation_ = EulerToQuat(d);
  MarkChanged();
}

void Transform::LookAt(glm::vec3 target, glm::vec3 up) {
  glm::vec3 d = target - Position();
  // A target at the entity's own position gives no direction; the rotation and the stamp then stay
  // as they are.
  if (glm::length(d) > 1e-9f) SetRotation(LookRotation(d, up));
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
  glm::vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(local) : local;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
  const Transform* parent = Parent();
  // Undoes TransformPoint in reverse: the ancestors first, from the root down, then this level's
  // translation, rotation and scale.
  glm::vec3 inParent = parent ? parent->InverseTransformPoint(p) : p;
  glm::vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
  // An axis scaled to zero cannot be recovered and yields 0 instead of a division by zero: v = (4,
  // 3, 5) with scale (2, 0, 1) gives (2, 0, 5).
  return {localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0,
          localScale_.z != 0 ? v.z / localScale_.z : 0};
}

glm::vec3 Transform::TransformVector(glm::vec3 v) const {
  glm::vec3 local = localRotation_ * (localScale_ * v);
  const Transform* parent = Parent();
  return parent ? parent->TransformVector(local) : local;
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 v) const {
  const Transform* parent = Parent();
  glm::vec3 inParent = parent ? parent->InverseTransformVector(v) : v;
  glm::vec3 r = glm::inverse(localRotation_) * inParent;
  return {localScale_.x != 0 ? r.x / localScale_.x : 0, localScale_.y != 0 ? r.y / localScale_.y : 0,
          localScale_.z != 0 ? r.z / localScale_.z : 0};
}

glm::mat4 Transform::LocalToWorld() const {
  // The rightmost factor acts first, so this matches TransformPoint: scale, rotate, translate.
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1), localScale_);
  const Transform* parent = Parent();
  return parent ? parent->LocalToWorld() * local : local;
}

}  // namespace fb
