/*
 * Takes the advertising settings from the services configuration and looks up the game controller.
 */
#include "game/ads_manager.h"

#include "game/game_controller.h"
#include "platform/core/engine.h"
#include "platform/services/services_config.h"

namespace fb {

void AdsManager::Awake() {
  // A game id set beforehand also keeps its testMode, as the configuration is then not read.
  if (gameId.empty()) {
    ServicesConfig cfg = LoadServicesConfig(DefaultServicesConfigPath());
    gameId = cfg.adsGameId;
    testMode = cfg.adsTestMode;
  }
}

void AdsManager::Start() {
  Entity* e = GetEngine().Find(GameController::GAME_CONTROLLER_OBJECT_NAME);
  gameController = e ? e->GetComponent<GameController>() : nullptr;
}

}  // namespace fb
