// GameController: start-up, building the player and the level, the per-frame hook, the
// app life cycle and the scene reload.
#include <algorithm>
#include <cctype>
#include <chrono>

#include "fighter/stickman_general_controller.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_module.h"
#include "platform/store/settings_store.h"
#include "session/player_camera.h"
#include "session/player_follower.h"
#include "session/round_spawner.h"
#include "menus/idle_and_arena_overlay_controller.h"
#include "menus/menu_label.h"

namespace fb {

// Sets up the game when the scene loads, ticks it each frame and saves when the app loses the
// foreground. Awake reads the stored progress first, because the indices it corrects choose the
// templates that BuildPlayer and BuildLevel instantiate. The Initialize methods then connect
// player, level, enemies, camera and spawner through shared references, and the Clear methods
// destroy the entities and empty those references before a rebuild. Update advances the energy
// countdown in any state and the round's timers while the state is Active.
void GameController::Awake() {
  GetEngine().targetFrameRate = TARGET_FRAME_RATE;
  SocialPlatformHandOff();
  CurrentGameState = GameState::Menu;
  ReadStoredProgress();
  SetLabel(goldUpperRightCorner, std::to_string(gold));
  // A placeholder while the level is built; CalculateEnergyAndSetTimer replaces it with the stored
  // value at the end of Awake.
  energy = MAX_ENERGY;
  if (IdleAndArenaOverlayCanvas)
    idleAndArenaOverlayController = IdleAndArenaOverlayCanvas->GetComponentInChildren<IdleAndArenaOverlayController>(true);
  InitializeLevelAndCharacter();
  // Once per scene load, right after the stored progress is read.
  CalculateEnergyAndSetTimer();
}

// The nowSeconds hook, when set, replaces the clock. Otherwise this is wall-clock time, since the
// value Save stores is compared with the clock of a later run, which a clock counting from boot
// could not serve.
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
  player = e->GetComponent<StickmanGeneralController>();
  if (player) player->IsPlayer = true;
  else Log("character template '%s' carries no StickmanGeneralController", Characters[idx]->name.c_str());
}

// Has to run again after either side is rebuilt: a new level brings fighters that know no player,
// and a new player leaves the existing enemies pointing at the old one.
void GameController::MarkEnemies() {
  if (!level) return;
  for (StickmanGeneralController* s : level->GetComponentsInChildren<StickmanGeneralController>()) {
    s->Player = player.Get();
    s->IsPlayer = false;
  }
}

void GameController::BuildLevel() {
  TemplateRef t;
  if (levelTypeSelected == LEVEL_TYPE_IDLE) t = IdleLevel;
  else if (levelTypeSelected == LEVEL_TYPE_ARENA) t = ArenaLevel;
  else if (currentLevelIndex >= 0 && currentLevelIndex < static_cast<int>(Levels.size())) t = Levels[currentLevelIndex];
  // Emptying both references lets the later steps (MarkEnemies, ApplyLevelLook,
  // HandPlayerToCamera, FindSpawner) skip their work instead of acting on a previous level.
  if (!t) {
    Log("level type %d index %d has no template; no level is built", static_cast<int>(levelTypeSelected),
        currentLevelIndex);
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
  const LevelSettings& ls = *currentLevelSettings;
  if (iceMaterial) iceMaterial->color = ls.iceColor;
  if (wallMaterial) wallMaterial->color = ls.wallColor;
  if (playerShadowMaterial) playerShadowMaterial->color = ls.playerShadowColor;
  if (enemyShadowMaterial) enemyShadowMaterial->color = ls.enemyShadowColor;
  if (ls.skyboxMaterial)
    if (RenderModule* render = GetEngine().GetModule<RenderModule>()) render->SetSky(ls.skyboxMaterial);
  // Must stay last: with the colour-vision marks on, it replaces the two shadow colours just
  // copied from the level, and run earlier it would be overwritten by them.
  ApplyAccessibility();
}

void GameController::SetIntroModeFromLevel() {
  if (currentLevelSettings && player) player->IntroMode = currentLevelSettings->IntroModeType;
}

// The order matters: MarkEnemies needs both the player and the level, and the look, the camera and
// the intro mode all read the settings that BuildLevel finds.
void GameController::InitializeLevelAndCharacter() {
  BuildPlayer();
  BuildLevel();
  MarkEnemies();
  ApplyLevelLook();
  HandPlayerToCamera();
  if (swiper) swiper->SetPlayer(player.Get());
  SetIntroModeFromLevel();
  FindSpawner();
}

// The level stays, so its spawner reference is still good and only needs the new player;
// FindSpawner is not repeated.
void GameController::InitializeCharacter() {
  BuildPlayer();
  MarkEnemies();
  HandPlayerToCamera();
  if (swiper) swiper->SetPlayer(player.Get());
  SetIntroModeFromLevel();
  SetPlayerOnSpawner();
}

void GameController::InitializeLevel() {
  BuildLevel();
  MarkEnemies();
  ApplyLevelLook();
  HandPlayerToCamera();
  FindSpawner();
}

void GameController::FindSpawner() {
  if (level && levelTypeSelected == LEVEL_TYPE_IDLE) {
    idleSpawner = level->GetComponentInChildren<RoundSpawner>();
    if (!idleSpawner) Log("the idle level carries no IdleSpawner");
  }
  if (level && levelTypeSelected == LEVEL_TYPE_ARENA) {
    arenaSpawner = level->GetComponentInChildren<RoundSpawner>();
    if (!arenaSpawner) Log("the arena level carries no ArenaSpawner");
  }
  SetPlayerOnSpawner();
}

// A spawner is used only when it matches the selected level type, so changing the type calls for a
// level rebuild before the spawner is looked up.
void GameController::SetPlayerOnSpawner() {
  if (levelTypeSelected == LEVEL_TYPE_IDLE && idleSpawner) idleSpawner->SetPlayer(player.Get());
  if (levelTypeSelected == LEVEL_TYPE_ARENA && arenaSpawner) arenaSpawner->SetPlayer(player.Get());
}

void GameController::HandPlayerToCamera() {
  Camera* cam = Camera::Main(GetEngine());
  PlayerCamera* rig = cam ? cam->GetEntity().GetComponent<PlayerCamera>() : nullptr;
  if (rig && currentLevelSettings)
    rig->InitializeCamera(playerObject.Get(), currentLevelSettings->cameraTriggers,
                          currentLevelSettings->startCameraPositionIndex);
}

void GameController::ClearCharacter() {
  if (playerObject) GetEngine().Destroy(playerObject.Get());
  playerObject.Reset();
  player.Reset();
}

// The settings and spawners are components inside the level's entity tree, so their references are
// dropped along with it.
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
  // The restart detection's key and the rounds played land together.
  SettingsStore::Transaction started(GetEngine().Settings());
  CurrentGameState = GameState::Active;
  if (swipeToAttackCanvas) swipeToAttackCanvas->SetActive(false);
  if (levelTypeSelected == LEVEL_TYPE_IDLE && idleSpawner) idleSpawner->StartSpawning();
  if (levelTypeSelected == LEVEL_TYPE_ARENA && arenaSpawner) arenaSpawner->StartSpawning();
  if (levelTypeSelected != LEVEL_TYPE_NORMAL) {
    if (IdleAndArenaOverlayCanvas) IdleAndArenaOverlayCanvas->SetActive(true);
    if (idleAndArenaOverlayController) idleAndArenaOverlayController->SessionGold = 0;
  }
  SendLevelStartEvent();
  levelDuration = 0;
  standoffSeconds = 0;
  playerWasSlashing = false;
  CountRoundStart();
}

void GameController::Update() {
  const Time& t = GetEngine().GetTime();
  if (energy < MAX_ENERGY) {
    energyTimer -= t.deltaTime;
    // Written as a negated test so that a timer that is not a number also restarts. The timer is
    // set to a full period rather than increased by one, so a frame pays at most one unit however
    // long it was.
    if (!(energyTimer > 0)) {
      energyTimer = static_cast<float>(ENERGY_RESPAWN_TIME);
      SetEnergy(energy + 1);
    }
    if (CurrentGameState == GameState::Menu) ShowFormattedEnergyTimer();
  }
  if (CurrentGameState == GameState::Active) {
    cumulativeTimer += t.deltaTime;
    // Unscaled time, so slow motion does not shorten the measured round: one real second at a
    // fifth of normal speed adds 1 here but 0.2 to cumulativeTimer.
    levelDuration += t.unscaledDeltaTime;
    StandoffStep(t.deltaTime);
  } else if (standoffHintShown) {
    ShowStandoffHint(false);
  }
  ShowSaveFailures();
}

// Runs every frame but acts only when the store's failure count has changed, so each new failure
// raises the notice again with its own reason.
void GameController::ShowSaveFailures() {
  const SettingsStore& s = GetEngine().Settings();
  if (s.FailedWrites() == saveFailuresShown) return;
  saveFailuresShown = s.FailedWrites();
  std::string why = s.LastWriteFailure();
  // The unsigned char parameter matters: toupper is undefined for negative values, which bytes
  // above 127 become where char is signed.
  std::transform(why.begin(), why.end(), why.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  SetLabel(saveFailedText, "PROGRESS NOT SAVED: " + why);
  if (saveFailedNotice) saveFailedNotice->SetActive(true);
}

// Save comes before the reload because Awake in the fresh scene rebuilds its state from the store;
// progress not yet written would be lost.
void GameController::SaveAndRestart() {
  Save();
  SendEvent(EVENT_main_menu, {});
  GetEngine().LoadScene(MAIN_SCENE_NAME);
}

// A mobile system may end a paused app without any quit call, so this can be the last chance to
// write the progress.
void GameController::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void GameController::OnApplicationFocus(bool focused) {
  if (!focused) Save();
}

void GameController::OnApplicationQuit() { Save(); }

// An empty reference, or an entity without a MenuLabel, is skipped silently, so callers can set
// labels that a scene does not have.
void GameController::SetLabel(const Ref<Entity>& label, const std::string& text) {
  if (MenuLabel* l = label ? label->GetComponent<MenuLabel>() : nullptr) l->SetText(text);
}

std::string GameController::ShownText(const Ref<Entity>& label) {
  const MenuLabel* l = label ? label->GetComponent<MenuLabel>() : nullptr;
  return l ? l->Text() : std::string();
}

}  // namespace fb
