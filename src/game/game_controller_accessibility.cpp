// GameController: the accessibility settings. The colour-vision marks show a shape under the
// player and under each enemy kind (their materials are shared, so one change reaches every
// fighter, present or to come) and swap the level's shadow colours for a safe pair. The text
// size reaches the menus' layout (ScreenLayout grows each block up to it where the window has
// room) and every label (through AccessibilityMenuController::ApplyTextSize: text grows inside
// its rectangle). The screen shake, which some players feel as motion sickness, can be turned
// off here too.
#include <algorithm>
#include <iterator>

#include "game/game_controller.h"
#include "menus/accessibility_menu_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/store/settings_store.h"

namespace fb {

namespace {

bool IsTextSize(int percent) {
  return std::find(std::begin(GameSession::TEXT_SIZES), std::end(GameSession::TEXT_SIZES), percent) !=
         std::end(GameSession::TEXT_SIZES);
}

}  // namespace

void GameController::ReadStoredAccessibility() {
  const SettingsStore& s = GetEngine().Settings();
  colourVisionMarks = s.GetInt(COLOUR_VISION_MARKS_PREF_KEY, 0) == 1;
  const int percent = s.GetInt(TEXT_SIZE_PREF_KEY, 100);
  if (!IsTextSize(percent)) Log("stored %s %d is not a text size; using 100", TEXT_SIZE_PREF_KEY, percent);
  textSizePercent = IsTextSize(percent) ? percent : 100;
  screenShake = s.GetInt(SCREEN_SHAKE_PREF_KEY, 1) != 0;
  ApplyAccessibility();
}

void GameController::SetColourVisionMarks(bool enabled) {
  colourVisionMarks = enabled;
  GetEngine().Settings().SetInt(COLOUR_VISION_MARKS_PREF_KEY, enabled ? 1 : 0);
  // Back to the level's own shadows when the marks go.
  ApplyLevelLook();
  ApplyAccessibility();
}

void GameController::SetTextSizePercent(int percent) {
  if (!IsTextSize(percent)) percent = 100;
  textSizePercent = percent;
  GetEngine().Settings().SetInt(TEXT_SIZE_PREF_KEY, percent);
  ApplyAccessibility();
}

void GameController::SetScreenShake(bool enabled) {
  screenShake = enabled;
  GetEngine().Settings().SetInt(SCREEN_SHAKE_PREF_KEY, enabled ? 1 : 0);
}

void GameController::ApplyAccessibility() {
  AccessibilityMenuController::ApplyTextSize(GetEngine(), textSizePercent);
  for (const std::shared_ptr<Material>& m : fighterMarkMaterials)
    if (m) m->color.a = colourVisionMarks ? 1.0f : 0.0f;
  if (!colourVisionMarks) return;
  if (playerShadowMaterial) playerShadowMaterial->color = SAFE_PLAYER_SHADOW_COLOR;
  if (enemyShadowMaterial) enemyShadowMaterial->color = SAFE_ENEMY_SHADOW_COLOR;
}

}  // namespace fb
