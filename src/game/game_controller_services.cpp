// GameController: analytics events and the social-platform hand-off.
#include "game/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math_util.h"
#include "platform/services/analytics_client.h"
#include "platform/services/social_platform_sdk.h"
#include "platform/store/settings_store.h"

namespace fb {

// Idle and arena rounds have fixed codes. A numbered level is read from the settings rather than
// from a member, so the result follows whatever level is stored at the moment of the call. Stored
// 0 stays 0, while 1 becomes 2 and 4 becomes 5, so no numbered level is reported as 1.
int GameController::EncodedLevel() const {
  if (levelTypeSelected == LEVEL_TYPE_IDLE) return -2;
  if (levelTypeSelected == LEVEL_TYPE_ARENA) return -3;
  const int l = GetEngine().Settings().GetInt(CURRENT_LEVEL_PREF_KEY, 0);
  return l > 0 ? l + 1 : l;
}

// Without the analytics module the event is dropped silently, so callers need no check of their
// own.
void GameController::SendEvent(const std::string& name, const std::vector<std::pair<std::string, int>>& fields) {
  if (auto* a = GetEngine().GetModule<AnalyticsClient>()) a->SendDesignEvent(name, fields);
}

void GameController::SendLevelStartEvent() {
  SettingsStore& s = GetEngine().Settings();
  int unadjusted = levelTypeSelected == LEVEL_TYPE_IDLE    ? -2
                   : levelTypeSelected == LEVEL_TYPE_ARENA ? -3
                                                           : s.GetInt(CURRENT_LEVEL_PREF_KEY, 0);
  // The default -1 matches neither the mode codes -2 and -3 nor level 0, so a first start counts
  // as a level start, not as a restart.
  const int lastPlayed = s.GetInt(PREFKEY_last_played_level, -1);
  const char* name = lastPlayed == unadjusted ? EVENT_restart : EVENT_level_start;
  SendEvent(name, {{PROPERTY_level, EncodedLevel()}});
  // Recorded after the comparison, so the same level started again reads as a restart.
  s.SetInt(PREFKEY_last_played_level, unadjusted);
}

void GameController::SendLevelEndEvent(bool win) {
  SendEvent(win ? EVENT_level_complete : EVENT_fail,
            {{PROPERTY_level, EncodedLevel()}, {PROPERTY_time_spent, SaturatingFloorToInt(levelDuration)}});
}

// Without the SDK module nothing happens. An SDK that is already initialized is only activated;
// otherwise Init gets two callbacks that end in InitCallback and OnHideGame.
void GameController::SocialPlatformHandOff() {
  auto* sdk = GetEngine().GetModule<SocialPlatformSdk>();
  if (!sdk) return;
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  // The SDK outlives this scene load: its callbacks reach whichever controller is current.
  Engine* engine = &GetEngine();
  // The lookup runs when a callback fires and captures only the engine, never this controller,
  // which a scene load may have destroyed by then. If no controller is found, the callback does
  // nothing.
  auto current = [engine]() -> GameController* {
    Entity* e = engine->Find(GAME_CONTROLLER_OBJECT_NAME);
    return e ? e->GetComponent<GameController>() : nullptr;
  };
  sdk->Init([current] { if (auto* gc = current()) gc->InitCallback(); },
            [current](bool shown) { if (auto* gc = current()) gc->OnHideGame(shown); });
}

// The callback carries no result, so the SDK's own state tells success from failure.
void GameController::InitCallback() {
  auto* sdk = GetEngine().GetModule<SocialPlatformSdk>();
  if (sdk && sdk->IsInitialized()) sdk->ActivateApp();
  else Log("Failed to Initialize the social-platform SDK");
}

// The flag is true when the game is visible again. Hiding sets the time scale to 0, which stops
// everything driven by scaled time.
void GameController::OnHideGame(bool isGameShown) { GetEngine().GetTime().timeScale = isGameShown ? 1.0f : 0.0f; }

}  // namespace fb
