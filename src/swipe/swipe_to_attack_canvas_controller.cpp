#include "swipe/swipe_to_attack_canvas_controller.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace fb {

namespace {
float EaseInOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
}  // namespace

void SwipeToAttackCanvasController::Start() {
  normalScale = {1, 1, 1};
  decreasedScale = {0.8f, 0.8f, 1.0f};
  EndlessScaleBounce(true);
}

void SwipeToAttackCanvasController::EndlessScaleBounce(bool decrease) {
  tweening = false;
  if (ended || !swipeToAttackButton || !swipeToAttackButton->ActiveInHierarchy()) return;
  fromScale = swipeToAttackButton->GetTransform().LocalScale();
  toScale = decrease ? decreasedScale : normalScale;
  decreasing = decrease;
  elapsed = 0;
  tweening = true;
}

void SwipeToAttackCanvasController::Update() {
  if (!tweening) return;
  if (!swipeToAttackButton) {
    tweening = false;
    return;
  }
  elapsed += GetEngine().GetTime().DeltaTime();
  const float t = std::min(elapsed / HALF_BEAT_SECONDS, 1.0f);
  swipeToAttackButton->GetTransform().SetLocalScale(glm::mix(fromScale, toScale, EaseInOutQuad(t)));
  if (t < 1.0f) return;
  // The next half-beat keeps the time this frame ran past the end, so the beat keeps its
  // 1.4 s period whatever the frame rate.
  const float overshoot = elapsed - HALF_BEAT_SECONDS;
  EndlessScaleBounce(!decreasing);
  if (!tweening || overshoot <= 0) return;
  elapsed = overshoot;
  const float t2 = std::min(elapsed / HALF_BEAT_SECONDS, 1.0f);
  swipeToAttackButton->GetTransform().SetLocalScale(glm::mix(fromScale, toScale, EaseInOutQuad(t2)));
}

void SwipeToAttackCanvasController::OnDisable() {
  tweening = false;
  ended = true;
}

}  // namespace fb
