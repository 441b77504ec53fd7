#pragma once
// A stand-in for the session controller, sound player, effect pools and camera rig that
// records what the fighter asks of them.
#include <vector>

#include "fighter/fighter_services.h"
#include "platform/core/ref.h"

namespace fb::test {

class FakeFighterServices : public FighterServices {
 public:
  FighterGameState state = FighterGameState::Active;
  bool arrow = true, staminaBar = true;
  float slomoProbability = 0.0f;
  bool slomo = false;
  int setGameActiveCalls = 0;
  std::vector<StickmanGeneralController*> deaths;
  std::vector<Entity*> snowballs;
  std::vector<FighterClipList> clips;
  std::vector<bool> slomoModes;

  FighterGameState CurrentGameState() override { return state; }
  void SetGameActive() override {
    ++setGameActiveCalls;
    state = FighterGameState::Active;
  }
  bool SwiperArrowEnabled() override { return arrow; }
  bool SwiperStaminaEnabled() override { return staminaBar; }
  void CharacterDead(StickmanGeneralController& s) override { deaths.push_back(&s); }
  void SnowballDead(Entity& e, bool) override { snowballs.push_back(&e); }
  float SlomoProbability() override { return slomoProbability; }
  bool SlomoInProgress() override { return slomo; }
  void SetSlomoInProgress(bool on) override { slomo = on; }
  void SetSlomoMode(bool enabled, Transform*, float) override { slomoModes.push_back(enabled); }
  glm::vec3 CameraForward() override { return {0, -0.5f, 1}; }
  void PlayRandomClip(FighterClipList l, float, float, bool, float, float) override { clips.push_back(l); }
  Entity* TakeEffect(FighterEffect) override { return nullptr; }
  void PlayEffect(Entity&) override {}
  void StopEffect(Entity&) override {}
};

}  // namespace fb::test
