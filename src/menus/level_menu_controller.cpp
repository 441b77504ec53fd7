/*
 * Browses levels and modes on a local copy of the session's selection and hands it back only when
 * the choose button is clicked. Handlers change levelTypeSelected or levelIndex and then call
 * SetupLevelMenuLayout, which redraws everything from those fields, so a change without that call
 * stays invisible. A held arrow goes through two phases driven by Update: a delay armed by the
 * press, then a repeat that ends on release or at the last level in that direction.
 */
#include "menus/level_menu_controller.h"

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "session/game_session.h"
#include "session/personal_bests.h"
#include "session/round_result.h"
#include "menus/menu_lookup.h"
#include "menus/menu_widgets.h"

namespace fb {

// Reads the selection afresh on every enable, so browsing that was not confirmed is dropped. The
// layout comes last because it draws from the fields loaded here.
void LevelMenuController::OnEnable() {
  if (!gameController) gameController = FindGameSession(GetEngine());
  audioPlayer = menu::FindSounds(GetEngine());
  if (gameController) {
    levelTypeSelected = gameController->LevelTypeSelected();
    levelIndex = gameController->CurrentLevelIndex();
    maxLevelIndex = gameController->MaxAvailableLevelIndex();
  }
  // A hold that was under way when the menu closed must not carry over into the next visit.
  isDelayingBeforePressing = isPressingNextButton = isPressingPreviousButton = false;
  SetupLevelMenuLayout();
}

void LevelMenuController::Start() {
  if (!gameController) return;
  menu::SetLabel(idleLevelCost, std::to_string(gameController->RoundEnergyCost(LevelType::Idle, 0)));
  menu::SetLabel(arenaLevelCost, std::to_string(gameController->RoundEnergyCost(LevelType::Arena, 0)));
}

void LevelMenuController::SetupLevelMenuLayout() {
  if (!gameController) return;
  const GameSession& gc = *gameController;
  if (levelTypeSelected == LevelType::Idle || levelTypeSelected == LevelType::Arena) {
    menu::Show(questPanel, false);
    menu::Show(rightArrowButton, false);
    menu::Show(leftArrowButton, false);
    menu::Show(levelHighlight, false);
    menu::Show(idleHighlight, levelTypeSelected == LevelType::Idle);
    menu::Show(arenaHighlight, levelTypeSelected == LevelType::Arena);
  } else {
    menu::Show(questPanel, true);
    // The press handlers step without testing the range, so hiding the arrow at each end is what
    // holds levelIndex between 0 and maxLevelIndex.
    menu::Show(rightArrowButton, levelIndex < maxLevelIndex);
    menu::Show(leftArrowButton, levelIndex > 0);
    menu::Show(levelHighlight, true);
    menu::Show(idleHighlight, false);
    menu::Show(arenaHighlight, false);
    menu::SetLabel(questPanelBaseNumberText, std::to_string(gc.LevelWinBase(levelIndex)));
    menu::SetLabel(questPanelVariationNumberText, std::to_string(gc.LevelWinVariation(levelIndex)));
  }
  menu::SetLabel(levelNumberText, gc.GetLevelName(levelIndex));
  menu::SetLabel(levelCostText, std::to_string(gc.RoundEnergyCost(LevelType::Normal, levelIndex)));
  const std::vector<PersonalBests::Level>& bests = gc.Bests().levels;
  // The index is checked against the list before the read, and a level without a recorded win
  // counts as not won. The label is set in both cases, so the previous level's time does not
  // linger.
  const bool won = levelIndex >= 0 && levelIndex < static_cast<int>(bests.size()) && bests[levelIndex].fastestWinTenths;
  menu::SetLabel(levelBestText, won ? "BEST " + RoundResult::TenthsText(*bests[levelIndex].fastestWinTenths) + " s" : "");

  bool choose;
  // The button shows only when choosing would change something. With the session on normal level
  // 3, browsing to 5 shows it and returning to 3 hides it; in idle or arena mode the level index
  // is not compared.
  if (levelTypeSelected != gc.LevelTypeSelected())
    choose = true;
  else if (levelTypeSelected != LevelType::Normal)
    choose = false;
  else
    choose = levelIndex != gc.CurrentLevelIndex();
  menu::Show(chooseButton, choose);
}

void LevelMenuController::OnLevelButtonClicked() {
  levelTypeSelected = LevelType::Normal;
  SetupLevelMenuLayout();
}
void LevelMenuController::OnIdleButtonClicked() {
  levelTypeSelected = LevelType::Idle;
  SetupLevelMenuLayout();
}
void LevelMenuController::OnArenaButtonClicked() {
  levelTypeSelected = LevelType::Arena;
  SetupLevelMenuLayout();
}

void LevelMenuController::OnNextPointerDown() {
  // Ends a repeat still running the other way, since Update would otherwise have both flags set.
  isPressingPreviousButton = false;
  // Hold only when there is room for a further step after this one.
  if (levelIndex < maxLevelIndex - 1) {
    isTheDelayedButtonNext = true;
    isDelayingBeforePressing = true;
    delayTimer = 0;
  }
  PlayButtonSound();
  levelIndex += 1;
  SetupLevelMenuLayout();
}

void LevelMenuController::OnPreviousPointerDown() {
  isPressingNextButton = false;
  // Mirror of the next arrow: from level 2 a hold is armed, from level 1 the press itself reaches
  // 0 and nothing is left to repeat.
  if (levelIndex > 1) {
    isTheDelayedButtonNext = false;
    isDelayingBeforePressing = true;
    delayTimer = 0;
  }
  PlayButtonSound();
  levelIndex -= 1;
  SetupLevelMenuLayout();
}

void LevelMenuController::OnNextPointerUp() {
  // Both arrows share this one delay flag, so releasing either cancels a pending hold.
  isDelayingBeforePressing = false;
  isPressingNextButton = false;
}

void LevelMenuController::OnPreviousPointerUp() {
  isDelayingBeforePressing = false;
  isPressingPreviousButton = false;
}

void LevelMenuController::SelectNextLevel() {
  levelIndex += 1;
  SetupLevelMenuLayout();
}

void LevelMenuController::SelectPreviousLevel() {
  levelIndex -= 1;
  SetupLevelMenuLayout();
}

void LevelMenuController::OnChooseButtonClicked() {
  if (!gameController) return;
  // The session gets the type and level before it is told to reset, and the redraw follows so that
  // the choose button is judged against the new selection.
  gameController->SetLevelTypeSelected(levelTypeSelected);
  gameController->SetLevel(levelIndex);
  gameController->ResetLevelAndCharacter();
  SetupLevelMenuLayout();
}

void LevelMenuController::Update() {
  const float dt = GetEngine().GetTime().DeltaTime();
  if (isDelayingBeforePressing) {
    delayTimer += dt;
    if (delayTimer > DELAY_BEFORE_PRESSING) {
      changeLevelTimer = 0;
      isDelayingBeforePressing = false;
      if (isTheDelayedButtonNext)
        isPressingNextButton = true;
      else
        isPressingPreviousButton = true;
    }
    // The frame that ends the delay does not step, so the first repeat comes a little over 0.5 +
    // 0.1 seconds after the press.
    return;
  }
  if (!isPressingNextButton && !isPressingPreviousButton) return;
  changeLevelTimer += dt;
  if (changeLevelTimer <= CHANGE_LEVEL_WHILE_PRESSING_BUTTON_INTERVAL) return;
  if (isPressingNextButton) {
    levelIndex += 1;
    SetupLevelMenuLayout();
    // Stops on the last level, so the next interval cannot step past it.
    if (levelIndex == maxLevelIndex) isPressingNextButton = false;
  } else {
    levelIndex -= 1;
    SetupLevelMenuLayout();
    if (levelIndex == 0) isPressingPreviousButton = false;
  }
  // Time beyond the interval is dropped, so a slow frame of 0.35 seconds makes one step, not
  // three.
  changeLevelTimer = 0;
  PlayButtonSound();
}

void LevelMenuController::PlayButtonSound() {
  if (audioPlayer) audioPlayer->PlayButtonSound();
}

}  // namespace fb
