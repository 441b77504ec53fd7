#pragma once
// A box collider: an axis-aligned box in the entity's local frame, `size` metres along x, y
// and z (full lengths), centred on Center().
#include "platform/physics/collider.h"

namespace fb {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(glm::vec3 size, glm::vec3 center = glm::vec3(0));

  glm::vec3 Size() const { return size_; }
  void SetSize(glm::vec3 s);

  glm::vec3 ClosestPoint(glm::vec3 worldPoint) const override;

 private:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 absScale) const override;
  float Volume(glm::vec3 absScale) const override;

  glm::vec3 size_{1};
};

}  // namespace fb
