// The per-frame hook: stamina recovery, the player's swipes and the enemies' decision tick.
#include "fighter/fighter_rules.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/math_util.h"
#include "platform/ui/slider.h"

namespace fb {

// Fighters do nothing while the session is in its menu state. Without a session the state counts
// as active, so a fighter placed in a bare scene still recovers stamina and acts.
void StickmanGeneralController::Update() {
  const GameSession* game = Session();
  const GameState state = game ? game->CurrentGameState : GameState::Active;
  if (state == GameState::Menu) return;
  if (stamina < maxStamina) {
    stamina += staminaDeltaRecovery * GetEngine().GetTime().deltaTime;
    if (stamina > maxStamina) stamina = maxStamina;
  }
  // A living player is heard in each state but the menu, because a swipe during the intro is what
  // starts the round.
  if (IsPlayer && !isDead) SwipeInput();
  else if (state == GameState::Active) EnemyDecisionTick();
}

void StickmanGeneralController::SwipeInput() {
  FighterServices& svc = Services();
  GameSession* game = Session();
  Input& input = GetEngine().GetInput();
  if (staminaCanvas) {
    // The bar faces the way the camera looks, kept upright.
    glm::vec3 camForward = svc.CameraForward();
    staminaCanvas->GetTransform().SetRotation(LookRotation(camForward, glm::vec3(0, 1, 0)));
  }
  if (staminaSlider) staminaSlider->SetValueWithoutNotify(stamina);

  const glm::vec2 pointer = input.PointerPosition();
  if (input.GetPointerDown()) {
    isSwiping = true;
    initialSwipePosition = glm::vec3(pointer, 0.0f);
  } else if (input.GetPointer() && isSwiping && (!game || game->SwiperArrowEnabled())) {
    // The arrow shows the drag from the press point to the current pointer, so it turns live while
    // the button is held.
    const glm::vec2 n = fighter_rules::SwipeUnit(pointer - glm::vec2(initialSwipePosition));
    if (arrow) {
      arrow->SetActive(true);
      arrow->GetTransform().SetLocalRotation(EulerToQuat(fighter_rules::ArrowEuler(fighter_rules::ArrowAngleDegrees(n))));
    }
  } else if (input.GetPointerUp()) {
    if (isSwiping) {
      if (arrow) arrow->SetActive(false);
      if (stamina >= staminaConsumptionPerSlash) {
        stamina -= staminaConsumptionPerSlash;
        const glm::vec2 d = pointer - glm::vec2(initialSwipePosition);
        const glm::vec2 n = fighter_rules::SwipeUnit(d);
        // The length test uses the raw drag d, since the unit vector n no longer tells how far the
        // pointer went.
        if (glm::length(d) >= MIN_SWIPE_LENGTH) {
          if (game && game->IsGameIntro()) game->SetGameActive();
          // WeaponMove(n) runs from -n to n: a swipe to the right, n = (1, 0), cuts from (-1, 0)
          // to (1, 0).
          NewComboMoveAdded(WeaponMove(n));
        }
      }
    }
    isSwiping = false;
  }
}

}  // namespace fb
