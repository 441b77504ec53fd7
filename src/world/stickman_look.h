#pragma once
// How each of the ten stickman models looks: the colours and proportions that the 3D figure,
// the shop's portraits and nothing else read.
#include "fighter/stickman_general_controller.h"
#include "platform/core/color.h"

namespace fb {

struct StickmanLook {
  Color body, cloak, blade;
  float girth;  // torso thickness
  float helmet;  // head size
  float cloakLength;
  float bladeLength;
  float bladeWidth;
};

// Model 0-9 (clamped).
const StickmanLook& StickmanLookFor(int model);

// The model the show figure wears for a shop index. The player's character of a shop index
// wears the same model, so that the fighter in the round is the one bought.
constexpr int ModelForCharacter(int index) { return StickmanGeneralController::ModelForMenuIndex(index); }

}  // namespace fb
