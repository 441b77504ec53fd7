// GameController: the stand-off of a numbered round. An enemy that keeps away by its nature can
// outlast a player who never goes after it; after a minute in which the player has struck at
// no enemy within reach, a hint says to go after it and marks it, and every enemy that keeps
// away comes to fight from then on, so that even a player who does nothing sees the round end.
#include <cmath>

#include "fighter/stickman_general_controller.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "menus/screen_anchor.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/render/camera.h"

namespace fb {

namespace {

float Across(const Entity& a, const Entity& b) {
  glm::vec3 d = a.GetTransform().Position() - b.GetTransform().Position();
  d.y = 0;
  return glm::length(d);
}

}  // namespace

StickmanGeneralController* GameController::NearestListedEnemy(float within) const {
  if (!currentLevelSettings || !playerObject) return nullptr;
  StickmanGeneralController* best = nullptr;
  float bestDistance = 0;
  for (const Ref<StickmanGeneralController>& ref : currentLevelSettings->enemies) {
    StickmanGeneralController* e = ref.Get();
    if (!e || e->IsDead()) continue;
    const float d = Across(e->GetEntity(), *playerObject);
    if (within >= 0 && d > within) continue;
    if (!best || d < bestDistance) best = e, bestDistance = d;
  }
  return best;
}

void GameController::StandoffStep(float deltaTime) {
  if (levelTypeSelected != LEVEL_TYPE_NORMAL || !player || player->IsDead()) return;
  const bool slashing = player->IsSlashing();
  const bool slashBegan = slashing && !playerWasSlashing;
  playerWasSlashing = slashing;
  if (slashBegan && NearestListedEnemy(STANDOFF_REACH)) {
    standoffSeconds = 0;
    if (standoffHintShown) ShowStandoffHint(false);
    return;
  }
  standoffSeconds += std::max(0.0f, deltaTime);
  if (!standoffHintShown && standoffSeconds >= STANDOFF_HINT_SECONDS && NearestListedEnemy()) {
    // Once for the round: the enemies that keep away stay in the fight for good, or they would
    // back off again the moment the player stands still.
    if (level)
      for (StickmanGeneralController* s : level->GetComponentsInChildren<StickmanGeneralController>())
        if (!s->IsPlayer && !s->IsDead()) s->GiveUpKeepingAway();
    ShowStandoffHint(true);
  }
  if (!standoffHintShown) return;
  StickmanGeneralController* nearest = NearestListedEnemy();
  if (!nearest) {
    ShowStandoffHint(false);
    return;
  }
  markedEnemy = nearest;
  if (standoffMarker) {
    Entity* head = nearest->staminaCanvas ? nearest->staminaCanvas.Get() : &nearest->GetEntity();
    standoffMarker->target = head;
    const float bob = std::sin(standoffSeconds * 5.0f);
    standoffMarker->offset = {0.0f, STANDOFF_MARKER_RISE + STANDOFF_MARKER_BOB * bob};
  }
}

void GameController::ShowStandoffHint(bool shown) {
  standoffHintShown = shown;
  if (!shown) markedEnemy.Reset();
  if (standoffMarker && shown) standoffMarker->camera = Camera::Main(GetEngine());
  if (standoffHintCanvas) standoffHintCanvas->SetActive(shown);
}

}  // namespace fb
