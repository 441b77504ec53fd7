// Enemy decisions: a move chosen by strategy at random intervals while the round is on.
#include <cmath>

#include "fighter/fighter_rules.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"

namespace fb {

// With the defaults of 2 and 0.5 the next decision comes 1.5 to 2.5 seconds from now.
void StickmanGeneralController::SetEnemyDecisionTimer() {
  enemyDecisionTimer = enemyDecisionTickBase +
                       GetEngine().GetRandom().Range(-enemyDecisionTickVariationBounds, enemyDecisionTickVariationBounds);
}

// Needs strategiesTotalWeight, which Start sums before its first draw.
void StickmanGeneralController::SelectRandomStrategy() {
  const float r = GetEngine().GetRandom().Range(0.0f, strategiesTotalWeight);
  currentStrategy = fighter_rules::PickWeighted(r, strategyProbabilityWeightDistribution);
}

void StickmanGeneralController::EnemyDecisionTick() {
  enemyDecisionTimer -= GetEngine().GetTime().deltaTime;
  if (enemyDecisionTimer > 0) return;
  // Stamina is paid before the move is worked out, so it is spent even if the strategy then yields
  // no direction. An enemy short of stamina skips its turn and waits a whole new interval.
  if (stamina >= staminaConsumptionPerSlash) {
    stamina -= staminaConsumptionPerSlash;
    AddNewMoveAccordingToStrategy();
  }
  SetEnemyDecisionTimer();
}

void StickmanGeneralController::AddNewMoveAccordingToStrategy() {
  if (currentStrategy == EnemyAttackStrategy::Random) {
    Random& rnd = GetEngine().GetRandom();
    const float r = rnd.Range(0.0f, 1.0f);
    const int coinX = rnd.Range(0, 2);
    const int coinY = rnd.Range(0, 2);
    // Puts the move on the unit circle: r = 0.6 gives 0.8 for the other part, and the two coins
    // choose the signs.
    const float other = std::sqrt(std::max(0.0f, 1.0f - r * r));
    NewComboMoveAdded(WeaponMove(glm::vec2(coinX == 0 ? r : -r, coinY == 0 ? other : -other)));
  } else if (Player) {
    glm::vec3 toPlayer = Player->GetTransform().Position() - GetTransform().Position();
    // Flattened so that a height difference changes neither the angle nor the distance.
    toPlayer.y = 0;
    const float theta = fighter_rules::AngleToPlayer(GetTransform().Forward(), toPlayer);
    const float dist = glm::length(toPlayer);
    const EnemyAttackStrategy played =
        keepingAwayGivenUp ? fighter_rules::WithoutRetreat(currentStrategy) : currentStrategy;
    if (auto d = fighter_rules::AimedDirection(played, theta, dist, moveTowardsAndHorizontalSlashTHreshold))
      NewComboMoveAdded(WeaponMove(*d));
  }
  // Runs whether or not a move was added, so a strategy that gave no direction still hands over to
  // its successor.
  if (globalStrategy == EnemyAttackStrategy::RandomGlobal) SelectRandomStrategy();
  else currentStrategy = fighter_rules::NextStrategy(globalStrategy, currentStrategy);
}

}  // namespace fb
