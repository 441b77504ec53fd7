#pragma once
// A component that keeps to the player's stickman: the session hands it each player it builds
// (null when the character has no template). The swipe preview and the spawners are such
// followers; the session holds them through this interface.
#include "platform/core/component.h"

namespace fb {

class StickmanGeneralController;

class PlayerFollower : public Component {
 public:
  virtual void SetPlayer(StickmanGeneralController* player) = 0;
};

}  // namespace fb
