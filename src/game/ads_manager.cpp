/*
 * Reads game id and test mode from the services configuration unless an id is already set, then
 * looks up the session.
 */
#include "game/ads_manager.h"

#include "platform/core/engine.h"
#include "platform/services/services_config.h"
#include "session/game_session.h"

namespace fb {

void AdsManager::Awake() {
  if (gameId.empty()) {
    ServicesConfig cfg = LoadServicesConfig(DefaultServicesConfigPath());
    gameId = cfg.adsGameId;
    testMode = cfg.adsTestMode;
  }
}

void AdsManager::Start() {
  gameController = FindGameSession(GetEngine());
}

}  // namespace fb
