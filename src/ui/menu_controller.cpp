/*
 * Shows the session's selected round as a name and cost, refreshed on enabling and on coming back
 * from the level settings, where the selection may have changed. The start button moves the
 * session to the intro state, swaps the menu canvas for the swipe one and turns the menu music
 * off.
 */
#include "ui/menu_controller.h"

#include <string>

#include "platform/core/entity.h"
#include "ui/menu_lookup.h"
#include "ui/menu_widgets.h"

namespace fb {

void MenuController::OnEnable() {
  if (!gameController) gameController = menu::FindSession(GetEngine());
  SetLevelNameAndCost();
}

void MenuController::Start() {
  // Looks the session up again even if one is already set, so the named entity's component
  // replaces it.
  gameController = menu::FindSession(GetEngine());
  if (audioPlayer) audioPlayer->SetMusic(true);
}

void MenuController::SetLevelNameAndCost() {
  if (!gameController) return;
  const MenuSession& gc = *gameController;
  switch (gc.LevelTypeSelected()) {
    case MenuSession::LEVEL_TYPE_IDLE:
      menu::SetLabel(levelName, "Idle");
      menu::SetLabel(levelCost, std::to_string(gc.IdleLevelEnergyCost()));
      break;
    case MenuSession::LEVEL_TYPE_ARENA:
      menu::SetLabel(levelName, "Arena");
      menu::SetLabel(levelCost, std::to_string(gc.ArenaLevelEnergyCost()));
      break;
    // A type other than idle and arena is shown as a numbered level.
    default:
      menu::SetLabel(levelName, gc.GetLevelName(gc.CurrentLevelIndex()));
      menu::SetLabel(levelCost, std::to_string(gc.LevelEnergyCost(gc.CurrentLevelIndex())));
      break;
  }
}

void MenuController::OnBackFromLevelSettingsButtonClicked() { SetLevelNameAndCost(); }

void MenuController::OnStartButtonClicked() {
  if (gameController) gameController->SetCurrentGameState(MenuSession::GAME_STATE_INTRO);
  menu::Show(menuCanvas, false);
  menu::Show(swipeToAttackCanvas, true);
  if (audioPlayer) {
    audioPlayer->SetMusic(false);
    audioPlayer->PlayButtonSound();
  }
}

}  // namespace fb
