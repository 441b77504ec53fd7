// GameController: the deaths that end rounds, the end sequence, rewards and unlocks.
#include <algorithm>

#include "fighter/stickman_general_controller.h"
#include "fx/audio_player.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "platform/core/engine.h"
#include "platform/core/math_util.h"
#include "platform/store/settings_store.h"
#include "session/round_spawner.h"
#include "menus/idle_and_arena_overlay_controller.h"
#include "menus/panel_motion.h"

namespace fb {

void GameController::CharacterDead(StickmanGeneralController* character) {
  FB_ASSERT(character, "CharacterDead needs the stickman that died");
  if (character->IsPlayer) {
    playerDied = true;
    // The first death that ends a round decides it: a second end sequence would pay and
    // unlock twice.
    if (endSequenceStarted) return;
    StartRoutine(WaitForEndgame(false, levelTypeSelected == LEVEL_TYPE_NORMAL));
    return;
  }
  if (RoundUnderWay()) {
    record.kills = SaturatingAdd(record.kills, 1);
    roundKills = SaturatingAdd(roundKills, 1);
  }
  if (levelTypeSelected != LEVEL_TYPE_NORMAL) {
    if (idleAndArenaOverlayController && !playerDied) idleAndArenaOverlayController->IncrementGold();
    if (levelTypeSelected == LEVEL_TYPE_ARENA && arenaSpawner) arenaSpawner->FighterDead(character);
    return;
  }
  if (!currentLevelSettings || endSequenceStarted) return;
  auto& list = currentLevelSettings->enemies;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == character; });
  if (it == list.end()) return;
  list.erase(it);
  // Enemies destroyed before they died would leave empty references behind.
  std::erase_if(list, [](const auto& r) { return !r; });
  if (list.empty()) StartRoutine(WaitForEndgame(true, true));
}

void GameController::SnowballDead(Entity* snowball, bool byPlayer) {
  if (levelTypeSelected != LEVEL_TYPE_IDLE) return;
  if (idleSpawner && idleSpawner->SnowballDead(snowball) && byPlayer && idleAndArenaOverlayController) {
    idleAndArenaOverlayController->IncrementGold();
    // Counted while the round is on: a snowball cut on the result panel pays nothing.
    if (CurrentGameState == GameState::Active) {
      record.snowballsCut = SaturatingAdd(record.snowballsCut, 1);
      roundSnowballs = SaturatingAdd(roundSnowballs, 1);
    }
  }
}

void GameController::StopArrivals() {
  if (arenaSpawner) arenaSpawner->StopSpawning();
  if (idleSpawner) idleSpawner->StopSpawning();
}

Routine GameController::WaitForEndgame(bool win, bool typeNormal) {
  endSequenceStarted = true;
  CurrentGameState = GameState::End;
  StopArrivals();
  co_await WaitSeconds{ENDGAME_WAIT_SECONDS};
  Endgame(win, typeNormal);
}

void GameController::OnReturnToMainMenuButtonClicked() {
  if (endSequenceStarted) return;
  endSequenceStarted = true;
  CurrentGameState = GameState::End;
  StopArrivals();
  sessionGoldResult_prePanel = idleAndArenaOverlayController ? idleAndArenaOverlayController->SessionGold : 0;
  Endgame(true, false);
}

void GameController::Endgame(bool win, bool typeNormal) {
  // Everything the end decides (the record and the bests, the level unlocked and the one to
  // play next, a character offered) lands in one transaction: a kill before CLAIM must not
  // leave a won level recorded while the next one is still locked. CLAIM pays in its own.
  SettingsStore::Transaction ended(GetEngine().Settings());
  if (win || !typeNormal) cumulativeWinTime = SaturatingAdd(cumulativeWinTime, cumulativeTimer);
  else cumulativeLoseTime = SaturatingAdd(cumulativeLoseTime, cumulativeTimer);
  if (audioPlayer) {
    if (win) audioPlayer->PlayWinSound();
    else audioPlayer->PlayLoseSound();
  }
  // The result panel owns the screen: the overlay's gold and pause button go with the round.
  if (IdleAndArenaOverlayCanvas) IdleAndArenaOverlayCanvas->SetActive(false);
  if (engameCanvas) engameCanvas->SetActive(true);
  CalculateResultsAndSetupEngamePanel(win, typeNormal);
  // Before the unlocking moves the current level on: the record is of the level played.
  CountRoundEnd(win);
  if (endgameResultPanel_Normal) endgameResultPanel_Normal->SetActive(typeNormal);
  if (endgameResultPanel_IdleAndArena) endgameResultPanel_IdleAndArena->SetActive(!typeNormal);
  Entity* panel = typeNormal ? endgameResultPanel_Normal.Get() : endgameResultPanel_IdleAndArena.Get();
  if (panel) ScalePanelIn(*panel);
  // The event names the level played, which the unlocking stores the next one over.
  SendLevelEndEvent(win);
  if (win && levelTypeSelected == LEVEL_TYPE_NORMAL) RecalculateMaxAvailableLevelAndCharacter();
}

void GameController::CalculateResultsAndSetupEngamePanel(bool win, bool typeNormal) {
  if (typeNormal) {
    if (winRibbon) winRibbon->SetActive(win);
    if (lostRibbon) lostRibbon->SetActive(!win);
    const int i = currentLevelIndex;
    const bool inRange = i >= 0 && i < static_cast<int>(LevelWinBases.size()) && i < static_cast<int>(LevelWinVariations.size());
    const int base = (win && inRange) ? LevelWinBases[i] : 0;
    const int v = inRange ? std::max(0, LevelWinVariations[i]) : 0;
    const int variation = GetEngine().GetRandom().Range(-v, v + 1);
    sessionGoldResult_prePanel = base + variation;
    SetLabel(baseGold, std::to_string(base));
    SetLabel(variationGold, std::to_string(variation));
    SetLabel(totalGold, std::to_string(sessionGoldResult_prePanel));
    const bool claim = sessionGoldResult_prePanel >= 0;
    if (claimButton) claimButton->SetActive(claim);
    if (acceptButton) acceptButton->SetActive(!claim);
    return;
  }
  SetLabel(beforeGold, std::to_string(gold));
  sessionGoldResult_prePanel = idleAndArenaOverlayController ? idleAndArenaOverlayController->SessionGold : 0;
  SetLabel(sessionGold, std::to_string(sessionGoldResult_prePanel));
  SetLabel(afterGold, std::to_string(SaturatingAdd(gold, sessionGoldResult_prePanel)));
}

// Level indexes start at 0, so winning the fifth level (index 4) offers character 3. The -1 means
// that the level offers nobody.
int GameController::CharacterOfferedForLevel(int levelIndex) {
  switch (levelIndex) {
    case 0: return 1;
    case 1: return 2;
    case 4: return 3;
    case 9: return 4;
    case 14: return 5;
    case 19: return 6;
    case 29: return 7;
    case 39: return 8;
    case 49: return 9;
    default: return -1;
  }
}

void GameController::RecalculateMaxAvailableLevelAndCharacter() {
  const int last = static_cast<int>(Levels.size()) - 1;
  if (currentLevelIndex != maxAvailableLevelIndex || maxAvailableLevelIndex >= last) return;
  SetMaxAbailableLevel(maxAvailableLevelIndex + 1);
  const int offered = CharacterOfferedForLevel(currentLevelIndex);
  if (offered > 0) SetCharacterAvailableForSale(offered, true);
  SetLevel(currentLevelIndex + 1);
}

void GameController::OnClaimButtonClicked() { PayRoundResultAndRestart(); }

void GameController::OnAcceptButtonClicked() { PayRoundResultAndRestart(); }

void GameController::PayRoundResultAndRestart() {
  // The payment and the Save that records the round's unlocks land together or not at all.
  SettingsStore::Transaction paid(GetEngine().Settings());
  CountRoundPayment(sessionGoldResult_prePanel);
  SetGold(SaturatingAdd(gold, sessionGoldResult_prePanel));
  SaveAndRestart();
}

void GameController::ScalePanelIn(Entity& panel) { fb::ScalePanelIn(panel, PANEL_TWEEN_SECONDS); }

void GameController::ShowNoConnectionIcon(Entity* icon) { FlashAndFadeIcon(icon, ICON_FADE_SECONDS); }

}  // namespace fb
