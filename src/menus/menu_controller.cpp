/*
 * Shows the session's current choice of round as a name and an energy cost, and moves the game on
 * when the player starts. The labels are written on enable and again on return from the level
 * settings, as nothing here watches the selection between those moments. Starting sets the session
 * to Intro and swaps the menu canvas for the swipe canvas.
 */
#include "menus/menu_controller.h"

#include <string>

#include "platform/core/entity.h"
#include "session/game_session.h"
#include "menus/menu_sounds.h"
#include "menus/menu_widgets.h"

namespace fb {

void MenuController::OnEnable() {
  if (!gameController) gameController = FindGameSession(GetEngine());
  SetLevelNameAndCost();
}

void MenuController::Start() {
  gameController = FindGameSession(GetEngine());
  if (audioPlayer) audioPlayer->SetMusic(true);
}

void MenuController::SetLevelNameAndCost() {
  if (!gameController) return;
  const GameSession& gc = *gameController;
  const LevelType type = gc.LevelTypeSelected();
  switch (type) {
    case LevelType::Idle: menu::SetLabel(levelName, "Idle"); break;
    case LevelType::Arena: menu::SetLabel(levelName, "Arena"); break;
    case LevelType::Normal: menu::SetLabel(levelName, gc.GetLevelName(gc.CurrentLevelIndex())); break;
  }
  // The level index is passed in every mode, though the name uses it only for Normal.
  menu::SetLabel(levelCost, std::to_string(gc.RoundEnergyCost(type, gc.CurrentLevelIndex())));
}

void MenuController::OnBackFromLevelSettingsButtonClicked() { SetLevelNameAndCost(); }

void MenuController::OnStartButtonClicked() {
  if (gameController) gameController->CurrentGameState = GameState::Intro;
  menu::Show(menuCanvas, false);
  menu::Show(swipeToAttackCanvas, true);
  if (audioPlayer) {
    audioPlayer->SetMusic(false);
    audioPlayer->PlayButtonSound();
  }
}

}  // namespace fb
