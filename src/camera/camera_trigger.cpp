/*
 * Reports to the camera rig when a body tagged as the player leaves the trigger; the rig then
 * reads CameraPosition from whichever trigger it selects.
 */
#include "camera/camera_trigger.h"

#include "camera/camera_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/physics/collider.h"
#include "session/game_session.h"

namespace fb {

void CameraTrigger::Start() { cameraController = CameraController::OfMainCamera(GetEngine()); }

void CameraTrigger::OnTriggerExit(Collider& other) {
  if (!other.GetEntity().CompareTag(GameTags::PLAYER_TAG)) return;
  // Start may have run before the main camera had a rig, so the lookup is tried again here.
  if (!cameraController) cameraController = CameraController::OfMainCamera(GetEngine());
  if (cameraController) cameraController->PlayerLeftCameraTrigger(this);
}

glm::vec3 CameraTrigger::CameraPosition() const {
  if (Entity* marker = CameraPositionTransform.Get()) return marker->GetTransform().Position();
  return GetTransform().Position();
}

}  // namespace fb
