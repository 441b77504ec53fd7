#pragma once
// Hooks for an advertising service. No service is called: the banner operations do nothing.
// The game id and test mode are configuration (assets/services.json).
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class GameSession;

class AdsManager : public Component {
 public:
  static constexpr const char* ADS_MANAGER_OBJECT_NAME = "AdsManager";
  static constexpr const char* INTERSITIAL_ANDROID = "Interstitial_Android";
  static constexpr const char* REWARDED_ANDROID = "Rewarded_Android";
  static constexpr const char* BANNER_ANDROID = "Banner_Android";

  std::string gameId;
  bool testMode = false;

  void Awake() override;
  void Start() override;
  void ShowBanner() {}
  void HideBanner() {}
  GameSession* Controller() const { return gameController.Get(); }

 private:
  Ref<GameSession> gameController;
};

}  // namespace fb
