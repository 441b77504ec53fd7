/*
 * Runs the pulse as a chain: each tween's completion callback calls EndlessScaleBounce with the
 * opposite target.
 */
#include "swipe/swipe_to_attack_canvas_controller.h"

#include "platform/core/engine.h"
#include "platform/tween/tween_module.h"

namespace fb {

void SwipeToAttackCanvasController::Start() {
  // Replaces any scales set before Start.
  normalScale = {1, 1, 1};
  decreasedScale = {0.8f, 0.8f, 1.0f};
  EndlessScaleBounce(true);
}

void SwipeToAttackCanvasController::EndlessScaleBounce(bool decrease) {
  // Cleared first, so the early return below leaves no old id for IsPulsing to ask about.
  tween_ = 0;
  if (!swipeToAttackButton || !swipeToAttackButton->ActiveInHierarchy()) return;
  TweenModule& tweens = TweenModule::Of(GetEngine());
  tween_ = tweens.Start(*swipeToAttackButton, TweenProperty::Scale, decrease ? decreasedScale : normalScale,
                        HALF_BEAT_SECONDS, Ease::QuadInOut);
  // Held as a Ref so that a callback outliving this component does nothing.
  Ref<SwipeToAttackCanvasController> self = this;
  tweens.SetOnComplete(tween_, [self, decrease] {
    if (self) self->EndlessScaleBounce(!decrease);
  });
}

bool SwipeToAttackCanvasController::IsPulsing() const {
  return tween_ != 0 && TweenModule::Of(GetEngine()).Running(tween_);
}

}  // namespace fb
