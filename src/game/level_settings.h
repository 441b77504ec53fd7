#pragma once
// The record every level template carries: its colours, its sky, its camera positions, the
// enemies that must die for a numbered level to be won, and the player's intro style.
#include <memory>
#include <vector>

#include "fighter/stickman_general_controller.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Material;
class CameraTrigger;

class LevelSettings : public Component {
 public:
  Color iceColor = Color::White();
  Color wallColor = Color::White();
  Color enemyShadowColor = Color(0, 0, 0, 0.5f);
  Color playerShadowColor = Color(0, 0, 0, 0.5f);
  std::shared_ptr<Material> skyboxMaterial;
  std::vector<Ref<CameraTrigger>> cameraTriggers;
  // Shortened as listed enemies die; empty means a numbered level is won.
  std::vector<Ref<StickmanGeneralController>> enemies;
  int startCameraPositionIndex = 0;
  // The player's sword play before the round starts.
  StickmanGeneralController::IntroModeType IntroModeType = StickmanGeneralController::IntroModeType::Random;
};

}  // namespace fb
