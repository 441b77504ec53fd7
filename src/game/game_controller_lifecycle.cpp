// GameController: start-up, building the player and the level, the per-frame hook, the
// app life cycle and the scene reload.
#include <chrono>

#include "game/game_controller.h"
#include "game/level_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "ui/idle_and_arena_overlay_controller.h"

namespace fb {

void GameController::Awake() {
  GetEngine().targetFrameRate = TARGET_FRAME_RATE;
  SocialPlatformHandOff();
  CurrentGameState = GameState::Menu;
  ReadStoredProgress();
  SetLabel(goldUpperRightCorner, std::to_string(gold));
  energy = MAX_ENERGY;
  if (IdleAndArenaOverlayCanvas)
    idleAndArenaOverlayController = IdleAndArenaOverlayCanvas->GetComponentInChildren<IdleAndArenaOverlayController>(true);
  InitializeLevelAndCharacter();
  // Once per scene load, right after the stored progress is read.
  CalculateEnergyAndSetTimer();
}

int64_t GameController::Now() const {
  if (nowSeconds) return nowSeconds();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void GameController::BuildPlayer() {
  const int idx = currentCharacterIndex;
  if (idx < 0 || idx >= NUMBER_OF_CHARACTERS || !Characters[idx]) {
    Log("character %d has no template; no player is built", idx);
    return;
  }
  Entity* e = GetEngine().Instantiate(Characters[idx], glm::vec3(0, FLOOR_HEIGHT, 0));
  playerObject = e;
  LinkMakePlayer(LinkStickmanOf(e));
}

void GameController::BuildLevel() {
  TemplateRef t;
  if (levelTypeSelected == LEVEL_TYPE_IDLE) t = IdleLevel;
  else if (levelTypeSelected == LEVEL_TYPE_ARENA) t = ArenaLevel;
  else if (currentLevelIndex >= 0 && currentLevelIndex < static_cast<int>(Levels.size())) t = Levels[currentLevelIndex];
  if (!t) {
    Log("level type %d index %d has no template; no level is built", levelTypeSelected, currentLevelIndex);
    level.Reset();
    currentLevelSettings.Reset();
    return;
  }
  level = GetEngine().Instantiate(t, glm::vec3(0));
  currentLevelSettings = level->GetComponentInChildren<LevelSettings>();
  if (!currentLevelSettings) Log("level template '%s' carries no LevelSettings", t->name.c_str());
}

void GameController::ApplyLevelLook() {
  if (!currentLevelSettings) return;
  LinkSetSky();
}

void GameController::InitializeLevelAndCharacter() {
  BuildPlayer();
  BuildLevel();
  MarkEnemies();
  ApplyLevelLook();
  HandPlayerToCamera();
  LinkSwiperSetPlayer();
  if (currentLevelSettings && player) LinkSetIntroMode(player.Get(), currentLevelSettings->IntroModeType);
  FindSpawner();
}

void GameController::InitializeCharacter() {
  BuildPlayer();
  MarkEnemies();
  HandPlayerToCamera();
  LinkSwiperSetPlayer();
  if (currentLevelSettings && player) LinkSetIntroMode(player.Get(), currentLevelSettings->IntroModeType);
  LinkSpawnerSetPlayer();
}

void GameController::InitializeLevel() {
  BuildLevel();
  MarkEnemies();
  ApplyLevelLook();
  HandPlayerToCamera();
  FindSpawner();
}

void GameController::FindSpawner() {
  LinkFindSpawners();
  LinkSpawnerSetPlayer();
}

void GameController::HandPlayerToCamera() { LinkInitializeCamera(); }

void GameController::ClearCharacter() {
  if (playerObject) GetEngine().Destroy(playerObject.Get());
  playerObject.Reset();
  player.Reset();
}

void GameController::ClearLevel() {
  if (level) GetEngine().Destroy(level.Get());
  level.Reset();
  currentLevelSettings.Reset();
  idleSpawner.Reset();
  arenaSpawner.Reset();
}

void GameController::ClearLevelAndCharacter() {
  ClearCharacter();
  ClearLevel();
}

void GameController::ResetLevelAndCharacter() {
  ClearLevelAndCharacter();
  InitializeLevelAndCharacter();
}

void GameController::ResetCharacter() {
  ClearCharacter();
  InitializeCharacter();
}

void GameController::ResetLevel() {
  ClearLevel();
  InitializeLevel();
}

void GameController::SetGameActive() {
  CurrentGameState = GameState::Active;
  if (swipeToAttackCanvas) swipeToAttackCanvas->SetActive(false);
  LinkStartSpawning();
  if (levelTypeSelected != LEVEL_TYPE_NORMAL) {
    if (IdleAndArenaOverlayCanvas) IdleAndArenaOverlayCanvas->SetActive(true);
    if (idleAndArenaOverlayController) idleAndArenaOverlayController->SessionGold = 0;
  }
  SendLevelStartEvent();
  levelDuration = 0;
}

void GameController::Update() {
  const Time& t = GetEngine().GetTime();
  if (energy < MAX_ENERGY) {
    energyTimer -= t.deltaTime;
    if (!(energyTimer > 0)) {
      energyTimer = static_cast<float>(ENERGY_RESPAWN_TIME);
      SetEnergy(energy + 1);
    }
    if (CurrentGameState == GameState::Menu) ShowFormattedEnergyTimer();
  }
  if (CurrentGameState == GameState::Active) {
    cumulativeTimer += t.deltaTime;
    levelDuration += t.unscaledDeltaTime;
  }
}

std::string GameController::GetLevelName(int index) {
  if (index < 60) return std::string(LEVEL_PREFIX) + std::to_string(index + 1);
  return std::string(CHALLENGE_PREFIX) + std::to_string(index - 59);
}

void GameController::SaveAndRestart() {
  Save();
  SendEvent(EVENT_main_menu, {});
  GetEngine().LoadScene(MAIN_SCENE_NAME);
}

void GameController::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void GameController::OnApplicationFocus(bool focused) {
  if (!focused) Save();
}

void GameController::OnApplicationQuit() { Save(); }

void GameController::SetLabel(const Ref<Entity>& label, const std::string& text) {
  if (!label) return;
  shownTexts[label.Get()] = text;
  LinkShowLabel(label.Get(), text);
}

std::string GameController::ShownText(const Ref<Entity>& label) const {
  auto it = shownTexts.find(label.Get());
  return it == shownTexts.end() ? std::string() : it->second;
}

}  // namespace fb
