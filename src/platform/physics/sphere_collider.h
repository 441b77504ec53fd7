#pragma once
// A sphere collider of `radius` metres centred on Center(). A non-uniformly scaled entity
// scales the radius by its largest axis.
#include "platform/physics/collider.h"

namespace fb {

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, glm::vec3 center = glm::vec3(0));

  float Radius() const { return radius_; }
  void SetRadius(float r);

  glm::vec3 ClosestPoint(glm::vec3 worldPoint) const override;

 private:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 absScale) const override;
  float Volume(glm::vec3 absScale) const override;

  float radius_ = 0.5f;
};

}  // namespace fb
