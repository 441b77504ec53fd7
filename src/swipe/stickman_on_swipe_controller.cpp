/*
 * Turns a held pointer into a live preview. The press fixes the swipe's origin and places the
 * figure, each held frame derives the direction from that origin, and the release hides
 * everything. isSwiping links these frames, so a hold whose press was not handled here shows
 * nothing. Without a stamina source the pose and arrow still work.
 */
#include "swipe/stickman_on_swipe_controller.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "session/game_session.h"
#include "swipe/pose_animator.h"
#include "menus/menu_widgets.h"

namespace fb {

namespace {
void Enable(const Ref<Component>& c, bool on) {
  if (c) c->SetEnabled(on);
}
}  // namespace

void StickmanOnSwipeController::Start() {
  if (!animator) animator = GetEntity().GetComponent<PoseAnimator>();
  // Works before the session is looked up, because a false argument needs no session.
  SetShowing(false);
  gameController = FindGameSession(GetEngine());
  isSwiping = false;
}

void StickmanOnSwipeController::SetPlayer(StickmanGeneralController* p) {
  if (!p) return;
  SetPlayerStats(p, p->maxStamina, &p->Stamina());
}

void StickmanOnSwipeController::SetPlayerStats(Object* owner, float maxStamina, const float* stamina) {
  player = owner;
  playerStamina = stamina;
  if (auto* b = menu::Bar(slider)) b->SetMaxValue(maxStamina);
}

void StickmanOnSwipeController::SetShowing(bool show) {
  // The option is read on each call, so turning it off mid-swipe hides the figure at the next held
  // frame.
  const bool v = show && gameController && gameController->SwiperSilhuetteEnabled();
  Enable(characterMesh, v);
  Enable(cloakMesh, v);
  Enable(sword, v);
  Enable(spriteRenderer, v);
  menu::Show(slider, v);
}

float StickmanOnSwipeController::ArrowAngle(glm::vec2 n) {
  if (n.x == 0 && n.y == 0) return 0;
  // atan2 of the cross and dot products with up (0, 1): counter-clockwise positive.
  return glm::degrees(std::atan2(-n.x, n.y));
}

void StickmanOnSwipeController::LateUpdate() {
  if (!gameController || gameController->CurrentGameState == GameState::Menu) return;
  const Input& input = GetEngine().GetInput();
  const glm::vec2 pointer = input.PointerPosition();
  if (input.GetPointerDown()) {
    initialSwipePosition = glm::vec3(pointer, 0);
    if (swiperCamera) {
      const glm::vec3 screen = glm::vec3(pointer, 0) + Offset;
      GetTransform().SetPositionAndRotation(swiperCamera->ScreenToWorldPoint(screen),
                                            swiperCamera->GetTransform().Rotation());
    }
    isSwiping = true;
  } else if (input.GetPointer() && isSwiping) {
    // From (100, 100) to (130, 140), d is (30, 40), len 50 and n (0.6, 0.8): the animator gets
    // (-0.6, -0.8) and the arrow turns about -36.9 degrees, clockwise. A pointer that has not
    // moved gives n = 0 instead of a division by zero.
    const glm::vec2 d = pointer - glm::vec2(initialSwipePosition);
    const float len = glm::length(d);
    const glm::vec2 n = len < 0.00001f ? glm::vec2(0) : d / len;
    if (animator) {
      animator->SetFloat(ANIMATOR_X_KEY, -n.x);
      animator->SetFloat(ANIMATOR_Y_KEY, -n.y);
    }
    if (spriteRenderer)
      spriteRenderer->GetTransform().SetLocalEulerAngles(glm::vec3(0, 0, ArrowAngle(n)));
    SetShowing(true);
    if (player && playerStamina) menu::SetBarValue(slider, *playerStamina);
  } else if (input.GetPointerUp()) {
    SetShowing(false);
    isSwiping = false;
  }
}

}  // namespace fb
