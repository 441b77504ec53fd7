#pragma once
// A camera trigger volume of a level: when the player's body leaves it, it tells the rig,
// which picks the camera position for the stretch the player is heading into.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class CameraController;
class Collider;
class Entity;

class CameraTrigger : public Component {
 public:
  Ref<Entity> CameraPositionTransform;

  void Start() override;
  void OnTriggerExit(Collider& other) override;

  glm::vec3 CameraPosition() const;

 private:
  Ref<CameraController> cameraController;
};

}  // namespace fb
