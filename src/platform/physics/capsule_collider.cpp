/*
 * Derives a Bullet shape, a volume and a nearest point from one radius and height. All three size
 * themselves through ScaledDimensions, so they agree on the scaled capsule. Setters store a value
 * and report it through ShapeChanged, while ClosestPoint reads the fields and transform on each
 * call.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/physics/bullet_math.h"

namespace fb {

namespace {
// Radius and half length of the shaft (the segment between the cap centres) after scaling.
void ScaledDimensions(float radius, float height, glm::vec3 absScale, float& r, float& halfShaft) {
  r = radius * std::max(absScale.x, absScale.z);
  // Radius 0.5 and height 2 give 0.5 at unit scale; with x scale 2, r is 1 and the shaft is 0.
  halfShaft = std::max(0.0f, 0.5f * height * absScale.y - r);
}
}  // namespace

CapsuleCollider::CapsuleCollider(float radius, float height, glm::vec3 center) {
  SetRadius(radius);
  SetHeight(height);
  SetCenter(center);
}

void CapsuleCollider::SetRadius(float r) {
  FB_ASSERT(r >= 0, "capsule radius must not be negative");
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  FB_ASSERT(h >= 0, "capsule height must not be negative");
  height_ = h;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(glm::vec3 absScale) const {
  float r, halfShaft;
  ScaledDimensions(radius_, height_, absScale, r, halfShaft);
  // Bullet takes the distance between the cap centres, not the total height.
  return std::make_unique<btCapsuleShape>(std::max(1e-4f, r), 2 * halfShaft);
}

float CapsuleCollider::Volume(glm::vec3 absScale) const {
  float r, halfShaft;
  ScaledDimensions(radius_, height_, absScale, r, halfShaft);
  return 3.14159265f * r * r * (2 * halfShaft + 4.0f / 3.0f * r);
}

glm::vec3 CapsuleCollider::ClosestPoint(glm::vec3 worldPoint) const {
  const Transform& t = GetTransform();
  glm::quat rot = t.Rotation();
  // The signed scale mirrors the centre offset; the dimensions need absolute values.
  glm::vec3 origin = t.Position() + rot * (Center() * t.LossyScale());
  float r, halfShaft;
  ScaledDimensions(radius_, height_, glm::abs(t.LossyScale()), r, halfShaft);
  glm::vec3 local = glm::inverse(rot) * (worldPoint - origin);
  glm::vec3 onShaft(0, std::clamp(local.y, -halfShaft, halfShaft), 0);
  glm::vec3 d = local - onShaft;
  float len = glm::length(d);
  // Also catches len 0, a point on the shaft, before the division by len.
  if (len <= r) return worldPoint;
  return origin + rot * (onShaft + d * (r / len));
}

}  // namespace fb
