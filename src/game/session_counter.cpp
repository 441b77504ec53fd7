/*
 * Adds one to the stored launch count and, if the analytics client is installed, initializes it,
 * gives it the count and sends the game-start event, all within Awake.
 */
#include "game/session_counter.h"

#include "game/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/math_util.h"
#include "platform/services/analytics_client.h"
#include "platform/services/services_config.h"
#include "platform/store/settings_store.h"

namespace fb {

void SessionCounter::Awake() {
  Engine& engine = GetEngine();
  // The count includes this entity, so 2 means an earlier counter is still alive and this launch
  // is already counted.
  if (engine.CountWithTag(SESSION_COUNTER_TAG) >= 2) {
    engine.Destroy(&GetEntity());
    return;
  }
  GetEntity().SetDontDestroyOnLoad(true);
  AnalyticsClient* analytics = engine.GetModule<AnalyticsClient>();
  if (analytics) {
    ServicesConfig cfg = LoadServicesConfig(DefaultServicesConfigPath());
    analytics->Initialize(cfg.analyticsGameKey, cfg.analyticsSecretKey);
  }
  // Counted and stored even without analytics; the first launch gives 1.
  const int count = SaturatingAdd(engine.Settings().GetInt(GameController::PREFKEY_sessions_count, 0), 1);
  engine.Settings().SetInt(GameController::PREFKEY_sessions_count, count);
  if (analytics) {
    analytics->SetSession(count);
    analytics->SendDesignEvent(GameController::EVENT_game_start, {{GameController::PROPERTY_count, count}});
  }
}

}  // namespace fb
