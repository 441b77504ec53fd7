/*
 * Turns a radius, a centre and the entity's scale into a Bullet sphere, a volume and closest-point
 * answers, using the same largest-axis radius in all three.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/physics/bullet_math.h"

namespace fb {

namespace {
float MaxComponent(glm::vec3 v) { return std::max({v.x, v.y, v.z}); }
}  // namespace

SphereCollider::SphereCollider(float radius, glm::vec3 center) {
  SetRadius(radius);
  SetCenter(center);
}

void SphereCollider::SetRadius(float r) {
  FB_ASSERT(r >= 0, "sphere radius must not be negative");
  radius_ = r;
  ShapeChanged();
}

// The lower bound keeps a zero radius or zero scale from making a degenerate shape.
std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(glm::vec3 absScale) const {
  return std::make_unique<btSphereShape>(std::max(1e-4f, radius_ * MaxComponent(absScale)));
}

// The factor is 4/3 pi: radius 0.5 at scale (1, 2, 1) gives r = 1 and volume 4.18879.
float SphereCollider::Volume(glm::vec3 absScale) const {
  float r = radius_ * MaxComponent(absScale);
  return 4.18879f * r * r * r;
}

glm::vec3 SphereCollider::ClosestPoint(glm::vec3 worldPoint) const {
  const Transform& t = GetTransform();
  glm::vec3 origin = t.Position() + t.Rotation() * (Center() * t.LossyScale());
  float r = radius_ * MaxComponent(glm::abs(t.LossyScale()));
  glm::vec3 d = worldPoint - origin;
  float len = glm::length(d);
  // Points inside are their own closest point; this also keeps len = 0 out of the division below.
  if (len <= r) return worldPoint;
  return origin + d * (r / len);
}

}  // namespace fb
