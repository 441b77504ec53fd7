// Intro sword play: the sword glides about the move plane until the round starts.
#include "fighter/fighter_rules.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"

namespace fb {

// Puts the hand at the mode's start point, then launches the glide. X must be non-zero for the
// side-to-side modes, because each glide aims at -X.
void StickmanGeneralController::StartIntroMode() {
  switch (IntroMode) {
    case IntroModeType::FromSideToSideThroughTop:
      X = 1;
      Y = 1;
      break;
    case IntroModeType::FromSideToSideThroughBottom:
      X = 1;
      Y = -1;
      break;
    default:
      X = 0;
      Y = 0;
  }
  StartRoutine(IntroSwordMovement());
}

glm::vec2 StickmanGeneralController::RandomUnitSquareVector() {
  Random& rnd = GetEngine().GetRandom();
  const float x = rnd.Range(-1.0f, 1.0f);
  const float y = rnd.Range(-1.0f, 1.0f);
  return {x, y};
}

Routine StickmanGeneralController::IntroSwordMovement() {
  float totalTime;
  glm::vec2 target;
  if (IntroMode == IntroModeType::FromSideToSideThroughBottom || IntroMode == IntroModeType::FromSideToSideThroughTop) {
    totalTime = 2.5f;
    target = glm::vec2(-X, Y);
  } else {
    totalTime = GetEngine().GetRandom().Range(0.15f, 2.2f);
    target = RandomUnitSquareVector();
  }
  float timer = 0;
  const float startX = X, startY = Y;
  const float deltaX = target.x - X, deltaY = target.y - Y;
  // Asked afresh at every step: the routine outlives any one frame. Without a session the
  // round counts as active, so there is no intro play.
  auto active = [this] {
    const GameSession* game = Session();
    return !game || game->IsGameActive();
  };
  while (!active()) {
    timer += GetEngine().GetTime().deltaTime / totalTime;
    const float e = fighter_rules::IntroEase(timer);
    X = startX + e * deltaX;
    Y = startY + e * deltaY;
    SetAnimatorXY();
    co_await NextFrame{};
    if (timer >= 1.0f) break;
  }
  const GameSession* game = Session();
  if (game && game->IsGameMenuOrIntro()) {
    StartRoutine(IntroSwordMovement());
  } else if (!IsPlayer) {
    enemyDecisionTimer = 0;
  }
}

}  // namespace fb
