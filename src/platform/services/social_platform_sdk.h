#pragma once
// The social-platform SDK as the game uses it: a test whether it is initialised, an
// initialisation with two callbacks (initialisation finished; game shown or hidden) and app
// activation. This local SDK finishes initialising on the next frame, and hides the game while
// the app is paused (the window minimised) and shows it again when it resumes.
#include <functional>

#include "platform/core/engine_module.h"

namespace fb {

class SocialPlatformSdk : public EngineModule {
 public:
  explicit SocialPlatformSdk(bool initFails = false) : initFails_(initFails) {}

  bool IsInitialized() const { return initialized_; }
  void Init(std::function<void()> onInitialized, std::function<void(bool)> onHideUnity);
  void ActivateApp() { activations_++; }
  int Activations() const { return activations_; }
  // The game was hidden (false) or shown again (true): the hide callback hears of it.
  void SetGameShown(bool shown);

  void OnFrameBegin() override;
  void OnAppPause(bool paused) override { SetGameShown(!paused); }

 private:
  bool initFails_;
  bool initialized_ = false;
  bool initPending_ = false;
  int activations_ = 0;
  std::function<void()> onInitialized_;
  std::function<void(bool)> onHide_;
};

}  // namespace fb
