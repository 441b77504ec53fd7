#pragma once
// The rig on the main camera as the session sees it: handed the player's root entity with the
// level's camera positions (its CameraTriggers, in the level's order) and the index of the one
// to start at, each time the session builds a player or a level. CameraController (camera/)
// implements it; the session finds it on the entity of the engine's main camera.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class CameraTrigger;
class Entity;

class PlayerCamera : public Component {
 public:
  virtual void InitializeCamera(Entity* playerObject, const std::vector<Ref<CameraTrigger>>& cameraTriggers,
                                int startCameraPositionIndex) = 0;
};

}  // namespace fb
