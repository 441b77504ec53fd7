#pragma once
// A capsule collider along the entity's local y axis: `height` is the total length, caps
// included, `radius` the radius of the caps and the shaft. A height below two radii gives a
// sphere. The radius scales with the larger of the x and z scales, the height with y.
#include "platform/physics/collider.h"

namespace fb {

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, glm::vec3 center = glm::vec3(0));

  float Radius() const { return radius_; }
  void SetRadius(float r);
  float Height() const { return height_; }
  void SetHeight(float h);

  glm::vec3 ClosestPoint(glm::vec3 worldPoint) const override;

 private:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 absScale) const override;
  float Volume(glm::vec3 absScale) const override;

  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace fb
