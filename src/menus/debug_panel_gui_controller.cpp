#include "menus/debug_panel_gui_controller.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math_util.h"
#include "platform/debug_gui/debug_gui.h"
#include "platform/store/settings_store.h"
#include "session/game_session.h"

namespace fb {

UiRect GUIController::PanelFootprint(glm::ivec2 screen) {
  // The buttons, then the frame rate's line.
  const float h = BUTTON_COUNT * (DebugGui::ButtonHeight(FONT_SIZE) + DebugGui::ItemSpacing()) + FONT_SIZE;
  const float w = std::clamp(static_cast<float>(screen.x) - 2 * AREA_X, 1.0f, AREA_WIDTH);
  return UiRect::FromPosSize({AREA_X, AREA_Y}, {w, h});
}

void GUIController::Start() {
  showGUI = false;
  GetEngine().targetFrameRate = GameSession::TARGET_FRAME_RATE;
  if (!gameController) Log("the debug panel has no GameController; its buttons do nothing");
}

void GUIController::Update() {
  if (GetEngine().GetInput().GetKeyDown(Key::Escape)) showGUI = !showGUI;
}

void GUIController::FormatFramerate(float scaledDeltaTime, char* out, size_t size) {
  long long fps = 0;
  if (scaledDeltaTime > 0) {
    // A very short scaled frame (deep slow motion) must not overflow the integer.
    const double v = 1.0 / static_cast<double>(scaledDeltaTime);
    fps = v >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<long long>(v);
  }
  std::snprintf(out, size, "%s%lld", FRAMERATE_PREFIX, fps);
}

void GUIController::OnGUI() {
  if (!showGUI) return;
  // As tall as its contents and no wider than the window, so that it covers none of the
  // menus' controls (they keep out of this rectangle) and its backing no more of the game.
  const UiRect area = PanelFootprint(GetEngine().screenSize);
  DebugGui::SetFontSize(FONT_SIZE);
  DebugGui::BeginArea(area.min.x, area.min.y, area.Width(), area.Height(), true);
  // A pressed button acts at once; each of them reloads the scene, so one is enough.
  // Armed, the wipe says so on its own button: the panel keeps its size.
  if (DebugGui::Button(ResetArmed() ? RESET_CONFIRM_TEXT : "ResetAllSaves")) ResetAllSaves();
  if (DebugGui::Button("LevelUp")) LevelUp();
  if (DebugGui::Button("TakeGoldAway")) TakeGoldAway();
  if (DebugGui::Button("AddGold")) AddGold();
  if (DebugGui::Button("MaxLevel")) MaxLevel();
  char label[48];
  FormatFramerate(GetEngine().GetTime().deltaTime, label, sizeof label);
  DebugGui::Label(label);
  DebugGui::EndArea();
}

bool GUIController::ResetArmed() const {
  // Real time: the game hidden (time scale 0) must not keep the wipe armed for ever.
  return resetArmedAt >= 0 && GetEngine().GetTime().unscaledTime - resetArmedAt <= RESET_CONFIRM_SECONDS;
}

void GUIController::ResetAllSaves() {
  if (!ResetArmed()) {
    resetArmedAt = GetEngine().GetTime().unscaledTime;
    return;
  }
  resetArmedAt = -1;
  // A first launch again: no Save (it would write the old progress back), no analytics.
  GetEngine().Settings().DeleteAll();
  GetEngine().LoadScene(GameSession::MAIN_SCENE_NAME);
}

void GUIController::LevelUp() {
  if (!gameController) return;
  GameSession& gc = *gameController;
  SettingsStore::Transaction together(GetEngine().Settings());
  gc.SetGold(SaturatingAdd(gc.Gold(), LEVEL_UP_GOLD));
  gc.RecalculateMaxAvailableLevelAndCharacter();
  gc.SaveAndRestart();
}

void GUIController::TakeGoldAway() {
  if (!gameController) return;
  SettingsStore::Transaction together(GetEngine().Settings());
  gameController->SetGold(SaturatingSub(gameController->Gold(), GOLD_STEP));
  gameController->SaveAndRestart();
}

void GUIController::AddGold() {
  if (!gameController) return;
  SettingsStore::Transaction together(GetEngine().Settings());
  gameController->SetGold(SaturatingAdd(gameController->Gold(), GOLD_STEP));
  gameController->SaveAndRestart();
}

void GUIController::MaxLevel() {
  if (!gameController) return;
  GameSession& gc = *gameController;
  SettingsStore::Transaction together(GetEngine().Settings());
  gc.SetGold(MAX_LEVEL_GOLD);
  for (int i = 1; i < GameSession::NUMBER_OF_CHARACTERS; ++i) {
    gc.SetCharacterAvailableForSale(i, true);
    gc.SetCharacterSold(i, false);
  }
  gc.SetMaxAbailableLevel(gc.LevelCount() - 1);
  gc.SaveAndRestart();
}

}  // namespace fb
