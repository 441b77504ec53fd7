/*
 * Builds a Bullet box from the size and the entity's absolute scale, and answers volume and
 * closest-point queries from the same two values without going through Bullet.
 */
#include "platform/physics/box_collider.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/physics/bullet_math.h"

namespace fb {

BoxCollider::BoxCollider(glm::vec3 size, glm::vec3 center) {
  SetSize(size);
  SetCenter(center);
}

void BoxCollider::SetSize(glm::vec3 s) {
  FB_ASSERT(s.x >= 0 && s.y >= 0 && s.z >= 0, "box size must not be negative");
  size_ = s;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(glm::vec3 absScale) const {
  // Bullet takes half lengths; the floor keeps a flat box from having zero thickness.
  glm::vec3 half = glm::max(size_ * absScale * 0.5f, glm::vec3(1e-4f));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps the margin inside the box; a thin blade needs a thinner margin than the
  // default 4 cm or its core turns inside out.
  float minHalf = std::min({half.x, half.y, half.z});
  // A half thickness of 0.02 gives a margin of 0.005; from 0.16 upwards the 0.04 cap applies.
  box->setMargin(std::min(0.04f, 0.25f * minHalf));
  return box;
}

float BoxCollider::Volume(glm::vec3 absScale) const {
  glm::vec3 s = size_ * absScale;
  return s.x * s.y * s.z;
}

glm::vec3 BoxCollider::ClosestPoint(glm::vec3 worldPoint) const {
  const Transform& t = GetTransform();
  glm::vec3 scale = glm::abs(t.LossyScale());
  glm::quat rot = t.Rotation();
  // The centre uses the signed scale, so mirroring moves it to the other side, while the extents
  // need absolute values.
  glm::vec3 origin = t.Position() + rot * (Center() * t.LossyScale());
  glm::vec3 local = glm::inverse(rot) * (worldPoint - origin);
  glm::vec3 half = size_ * scale * 0.5f;
  glm::vec3 clamped = glm::clamp(local, -half, half);
  // A point inside is returned untouched, free of rounding from the round trip.
  if (clamped == local) return worldPoint;
  return origin + rot * clamped;
}

}  // namespace fb
