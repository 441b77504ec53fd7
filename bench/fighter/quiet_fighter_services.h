#pragma once
// Fighter services for benchmarks: the round is on and nothing is heard, shown or filmed, so
// only the fight and its physics are measured.
#include "fighter/fighter_services.h"
#include "platform/core/engine.h"
#include "support/fake_session.h"

namespace fb {

class QuietServices final : public FighterServices {
 public:
  void SetSlomoMode(bool, Transform*, float) override {}
  glm::vec3 CameraForward() override { return {0, -0.5f, 1}; }
  void PlayRandomClip(FighterClipList, float, float, bool, float, float) override {}
  Entity* TakeEffect(FighterEffect) override { return nullptr; }
  void PlayEffect(Entity&) override {}
  void StopEffect(Entity&) override {}
};

// Quiet services and a session whose round is under way, without slow motion; `swipeAids`
// shows or hides the player's arrow and stamina bar.
inline void InstallQuietRound(Engine& engine, bool swipeAids = true) {
  engine.AddModule<QuietServices>();
  test::FakeSession* session = test::FakeSession::Install(engine);
  session->CurrentGameState = GameState::Active;
  session->slomoProbability = 0.0f;
  session->arrow = session->staminaBar = swipeAids;
}

}  // namespace fb
