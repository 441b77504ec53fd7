#include "platform/services/social_platform_sdk.h"

namespace fb {

void SocialPlatformSdk::Init(std::function<void()> onInitialized, std::function<void(bool)> onHideUnity) {
  onInitialized_ = std::move(onInitialized);
  onHide_ = std::move(onHideUnity);
  initPending_ = true;
}

void SocialPlatformSdk::SetGameShown(bool shown) {
  if (onHide_) onHide_(shown);
}

void SocialPlatformSdk::OnFrameBegin() {
  if (!initPending_) return;
  initPending_ = false;
  initialized_ = !initFails_;
  // The callback may belong to a controller of an earlier scene load; the caller guards it.
  if (onInitialized_) onInitialized_();
}

}  // namespace fb
