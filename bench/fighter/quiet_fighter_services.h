#pragma once
// Fighter services for benchmarks: the round is on and nothing is heard, shown or filmed, so
// only the fight and its physics are measured.
#include "fighter/fighter_services.h"
#include "fighter/stickman_general_controller.h"

namespace fb {

class QuietServices final : public FighterServices {
 public:
  FighterGameState CurrentGameState() override { return FighterGameState::Active; }
  void SetGameActive() override {}
  bool SwiperArrowEnabled() override { return swipeAids; }
  bool SwiperStaminaEnabled() override { return swipeAids; }
  void CharacterDead(StickmanGeneralController&) override { ++deaths; }
  void SnowballDead(Entity&, bool) override {}
  float SlomoProbability() override { return 0.0f; }
  bool SlomoInProgress() override { return false; }
  void SetSlomoInProgress(bool) override {}
  void SetSlomoMode(bool, Transform*, float) override {}
  glm::vec3 CameraForward() override { return {0, -0.5f, 1}; }
  void PlayRandomClip(FighterClipList, float, float, bool, float, float) override {}
  Entity* TakeEffect(FighterEffect) override { return nullptr; }
  void PlayEffect(Entity&) override {}
  void StopEffect(Entity&) override {}

  bool swipeAids = true;  // the player's arrow and stamina bar
  int deaths = 0;
};

}  // namespace fb
