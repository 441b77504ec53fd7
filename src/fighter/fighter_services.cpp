#include "fighter/fighter_services.h"

#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"

#if __has_include("game/game_controller.h")
#include "game/game_controller.h"
#define FB_HAS_GAME_CONTROLLER 1
#endif

namespace fb {

namespace {

// Reaches the scene's singletons by entity name. Singletons whose classes are not part of the
// build yet answer with neutral values (no sound, no effect, the state Active).
class SceneFighterServices final : public FighterServices {
 public:
  explicit SceneFighterServices(Engine& engine) : engine_(engine) {}

#ifdef FB_HAS_GAME_CONTROLLER
  GameController* Game() {
    if (!game_) {
      if (Entity* e = engine_.Find(GameController::GAME_CONTROLLER_OBJECT_NAME)) game_ = e->GetComponent<GameController>();
    }
    return game_.Get();
  }
  FighterGameState CurrentGameState() override {
    GameController* g = Game();
    return g ? static_cast<FighterGameState>(static_cast<int>(g->CurrentGameState)) : FighterGameState::Active;
  }
  void SetGameActive() override {
    if (GameController* g = Game()) g->SetGameActive();
  }
  bool SwiperArrowEnabled() override { return Game() ? Game()->SwiperArrowEnabled() : true; }
  bool SwiperStaminaEnabled() override { return Game() ? Game()->SwiperStaminaEnabled() : true; }
  void CharacterDead(StickmanGeneralController& s) override {
    if (GameController* g = Game()) g->CharacterDead(&s);
  }
  void SnowballDead(Entity& snowball, bool byPlayer) override {
    if (GameController* g = Game()) g->SnowballDead(&snowball, byPlayer);
  }
  float SlomoProbability() override { return Game() ? Game()->SlomoProbability() : 0.0f; }
  bool SlomoInProgress() override { return Game() ? Game()->SlomoInProgress : slomo_; }
  void SetSlomoInProgress(bool on) override {
    slomo_ = on;
    if (GameController* g = Game()) g->SlomoInProgress = on;
  }
  Ref<GameController> game_;
#else
  FighterGameState CurrentGameState() override { return FighterGameState::Active; }
  void SetGameActive() override {}
  bool SwiperArrowEnabled() override { return true; }
  bool SwiperStaminaEnabled() override { return true; }
  void CharacterDead(StickmanGeneralController&) override {}
  void SnowballDead(Entity&, bool) override {}
  float SlomoProbability() override { return 0.0f; }
  bool SlomoInProgress() override { return slomo_; }
  void SetSlomoInProgress(bool on) override { slomo_ = on; }
#endif

  void SetSlomoMode(bool, Transform*, float) override {}
  glm::vec3 CameraForward() override {
    Entity* cam = engine_.FindWithTag("MainCamera");
    return cam ? cam->GetTransform().Forward() : glm::vec3(0, 0, 1);
  }
  void PlayRandomClip(FighterClipList, float, float, bool, float, float) override {}
  Entity* TakeEffect(FighterEffect) override { return nullptr; }
  void PlayEffect(Entity&) override {}
  void StopEffect(Entity& effect) override { effect.SetActive(false); }

 private:
  Engine& engine_;
  bool slomo_ = false;
};

}  // namespace

FighterServices& GetFighterServices(Engine& engine) {
  if (auto* s = engine.GetModule<FighterServices>()) return *s;
  return *engine.AddModule<SceneFighterServices>(engine);
}

}  // namespace fb
