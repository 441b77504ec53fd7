// GameController: the calls into the components of the other subsystems (stickmen, camera,
// spawners, swipe preview, sound, retained UI, tweens). Each is compiled in as soon as the
// subsystem's header exists; until then the call does nothing, so the controller's own rules
// can be built and tested on their own. A link is compiled in once the subsystem's
// implementation is in the tree (its header alone would not link).
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"

#if __has_include("fighter/stickman_general_controller.h") && __has_include("fighter/stickman_general_controller.cpp")
#include "fighter/stickman_general_controller.h"
// Gives the controller one narrow call per outside component, and settles at build time whether
// that call does anything. Each FB_HAVE macro is set when the subsystem's files are found, and the
// function bodies below test it. Without the macro a function returns a neutral value or does
// nothing, so callers need no conditional code of their own. With it, most calls still check their
// pointers at run time, as a scene may lack the component. The functions share the controller's
// player, level, settings and spawner references, so the level must exist before spawners are
// looked up or the camera is set up.
#define FB_HAVE_STICKMAN 1
#endif
#if __has_include("camera/camera_controller.h") && __has_include("camera/camera_controller.cpp")
#include "camera/camera_controller.h"
#define FB_HAVE_CAMERA 1
#endif
#if __has_include("spawning/idle_spawner.cpp") && __has_include("spawning/arena_spawner.cpp")
#include "spawning/arena_spawner.h"
#include "spawning/idle_spawner.h"
// One macro covers both spawners, so if either source file is absent, neither is linked.
#define FB_HAVE_SPAWNERS 1
#endif
#if __has_include("swipe/stickman_on_swipe_controller.h") && __has_include("swipe/stickman_on_swipe_controller.cpp")
#include "swipe/stickman_on_swipe_controller.h"
#define FB_HAVE_SWIPER 1
#endif
#if __has_include("fx/audio_player.h") && __has_include("fx/audio_player.cpp")
#include "fx/audio_player.h"
#define FB_HAVE_AUDIO_PLAYER 1
#endif
#if __has_include("platform/render/material.h") && __has_include("platform/render/material.cpp")
#include "platform/render/material.h"
#include "platform/render/render_module.h"
#define FB_HAVE_MATERIAL 1
#endif
#if __has_include("ui/menu_label.h")
#include "ui/menu_label.h"
// Only the header is looked for here, with no matching source file required.
#define FB_HAVE_MENU_LABEL 1
#endif

namespace fb {

// Null can mean no entity, no such component or no stickman subsystem; the caller cannot tell
// which.
StickmanGeneralController* GameController::LinkStickmanOf(Entity* e) {
#ifdef FB_HAVE_STICKMAN
  return e ? e->GetComponent<StickmanGeneralController>() : nullptr;
#else
  (void)e;
  return nullptr;
#endif
}

void GameController::LinkMakePlayer(StickmanGeneralController* s) {
#ifdef FB_HAVE_STICKMAN
  // The assignment comes before the null test, so passing null clears the current player.
  player = s;
  if (s) s->IsPlayer = true;
#else
  (void)s;
#endif
}

void GameController::MarkEnemies() {
#ifdef FB_HAVE_STICKMAN
  if (!level) return;
  for (StickmanGeneralController* s : level->GetComponentsInChildren<StickmanGeneralController>()) {
    s->Player = player.Get();
    s->IsPlayer = false;
  }
#endif
}

// Does for one stickman what MarkEnemies does for a whole level, with the target passed in instead
// of taken from player. That suits a stickman that appears after the level was marked.
void GameController::LinkMakeEnemy(StickmanGeneralController* s, StickmanGeneralController* playerController) {
#ifdef FB_HAVE_STICKMAN
  if (!s) return;
  s->Player = playerController;
  s->IsPlayer = false;
#else
  (void)s;
  (void)playerController;
#endif
}

void GameController::LinkSetIntroMode(StickmanGeneralController* s, int introMode) {
#ifdef FB_HAVE_STICKMAN
  // The mode travels as a plain int, so the signature does not depend on the enum of a header that
  // may be absent. The cast checks nothing, so the caller must pass a value the enum defines.
  if (s) s->IntroMode = static_cast<StickmanGeneralController::IntroModeType>(introMode);
#else
  (void)s;
  (void)introMode;
#endif
}

bool GameController::LinkIsPlayer(StickmanGeneralController* s) {
#ifdef FB_HAVE_STICKMAN
  return s && s->IsPlayer;
#else
  // Without the stickman type its IsPlayer flag cannot be read, so identity with the stored player
  // decides. The null test matters: with no player set, a null argument would otherwise match.
  return s != nullptr && s == player.Get();
#endif
}

void GameController::LinkShowStaminaCanvas(StickmanGeneralController* s, bool on) {
#ifdef FB_HAVE_STICKMAN
  if (s && s->staminaCanvas) s->staminaCanvas->SetActive(on);
#else
  (void)s;
  (void)on;
#endif
}

void GameController::LinkInitializeCamera() {
#ifdef FB_HAVE_CAMERA
  Entity* cam = GetEngine().FindWithTag("MainCamera");
  CameraController* cc = cam ? cam->GetComponent<CameraController>() : nullptr;
  // The triggers and start index live in the level settings, so without them the camera is left
  // alone even if it was found.
  if (cc && currentLevelSettings)
    cc->InitializeCamera(playerObject.Get(), currentLevelSettings->cameraTriggers,
                         currentLevelSettings->startCameraPositionIndex);
#endif
}

void GameController::LinkSwiperSetPlayer() {
#ifdef FB_HAVE_SWIPER
  if (swiper) swiper->SetPlayer(player.Get());
#endif
}

void GameController::LinkFindSpawners() {
#ifdef FB_HAVE_SPAWNERS
  // With no level the old spawner references stay as they are. Otherwise only the one for the
  // selected type is looked up.
  if (!level) return;
  if (levelTypeSelected == LEVEL_TYPE_IDLE) idleSpawner = level->GetComponentInChildren<IdleSpawner>();
  if (levelTypeSelected == LEVEL_TYPE_ARENA) arenaSpawner = level->GetComponentInChildren<ArenaSpawner>();
#endif
}

void GameController::LinkSpawnerSetPlayer() {
#ifdef FB_HAVE_SPAWNERS
  if (levelTypeSelected == LEVEL_TYPE_IDLE && idleSpawner) idleSpawner->SetPlayer(player.Get());
  if (levelTypeSelected == LEVEL_TYPE_ARENA && arenaSpawner) arenaSpawner->SetPlayer(player.Get());
#endif
}

void GameController::LinkStartSpawning() {
#ifdef FB_HAVE_SPAWNERS
  if (levelTypeSelected == LEVEL_TYPE_IDLE && idleSpawner) idleSpawner->StartSpawning();
  if (levelTypeSelected == LEVEL_TYPE_ARENA && arenaSpawner) arenaSpawner->StartSpawning();
#endif
}

// Passes on the idle spawner's own answer. False also covers the case of no spawner, so it does
// not prove that the snowball was examined.
bool GameController::LinkIdleSpawnerSetDead(Entity* snowball) {
#ifdef FB_HAVE_SPAWNERS
  return idleSpawner && idleSpawner->SetDead(snowball);
#else
  (void)snowball;
  return false;
#endif
}

void GameController::LinkArenaSpawnerSetDead(StickmanGeneralController* s) {
#ifdef FB_HAVE_SPAWNERS
  // The level type is not tested here; having an arena spawner is enough.
  if (arenaSpawner) arenaSpawner->SetDead(s);
#else
  (void)s;
#endif
}

void GameController::LinkPlayEndSound(bool win) {
#ifdef FB_HAVE_AUDIO_PLAYER
  if (!audioPlayer) return;
  if (win) audioPlayer->PlayWinSound();
  else audioPlayer->PlayLoseSound();
#else
  (void)win;
#endif
}

// Without a sound player in the scene the stored volumes are kept as they are.
float GameController::LinkAudioVolume() {
#ifdef FB_HAVE_AUDIO_PLAYER
  if (audioPlayer) return audioPlayer->AudioVolume();
#endif
  // Reached when the audio player is compiled out and also when it is compiled in but absent from
  // the scene. A store without the key yields full volume, 1.0.
  return GetEngine().Settings().GetFloat(AUDIO_VOLUME_PREF_KEY, 1.0f);
}

float GameController::LinkMusicVolume() {
#ifdef FB_HAVE_AUDIO_PLAYER
  if (audioPlayer) return audioPlayer->MusicVolume();
#endif
  return GetEngine().Settings().GetFloat(MUSIC_VOLUME_PREF_KEY, 1.0f);
}

// Call only once currentLevelSettings is set, because it is dereferenced before anything else. The
// materials and the skybox are optional and tested one by one.
void GameController::LinkSetSky() {
#ifdef FB_HAVE_MATERIAL
  LevelSettings& ls = *currentLevelSettings;
  if (iceMaterial) iceMaterial->color = ls.iceColor;
  if (wallMaterial) wallMaterial->color = ls.wallColor;
  if (playerShadowMaterial) playerShadowMaterial->color = ls.playerShadowColor;
  if (enemyShadowMaterial) enemyShadowMaterial->color = ls.enemyShadowColor;
  if (ls.skyboxMaterial)
    if (RenderModule* render = GetEngine().GetModule<RenderModule>()) render->SetSky(ls.skyboxMaterial);
#endif
}

void GameController::LinkShowLabel(Entity* label, const std::string& text) {
#ifdef FB_HAVE_MENU_LABEL
  // A null label and an entity without a MenuLabel both end here quietly, so optional labels need
  // no test at the call.
  if (MenuLabel* l = label ? label->GetComponent<MenuLabel>() : nullptr) l->SetText(text);
#else
  (void)label;
  (void)text;
#endif
}

void GameController::LinkScalePanelIn(Entity* panel) { (void)panel; }

void GameController::LinkFlashIcon(Entity* icon) {
  icon->SetActive(true);
}

}  // namespace fb
