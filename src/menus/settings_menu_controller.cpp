/*
 * Keeps its own copies of four settings, loads them from the session on enable and draws the
 * toggles from them. A toggle press flips the copy, passes it to the session and redraws; the
 * slider only stores and passes on its value.
 */
#include "menus/settings_menu_controller.h"

#include "platform/core/engine.h"
#include "session/game_session.h"
#include "menus/menu_widgets.h"

namespace fb {

namespace {
// Exactly one entity of the pair is active, so a press changes which one is seen.
void ShowToggle(const Ref<Entity>& on, const Ref<Entity>& off, bool value) {
  menu::Show(on, value);
  menu::Show(off, !value);
}
}  // namespace

void SettingsMenuController::OnEnable() {
  if (!gameController) gameController = FindGameSession(GetEngine());
  if (!gameController) return;
  slomoProbability = gameController->SlomoProbability();
  menu::SetBarValue(slomoSlider, slomoProbability);
  swiperSilhuetteEnabled = gameController->SwiperSilhuetteEnabled();
  swiperArrowEnabled = gameController->SwiperArrowEnabled();
  swiperStaminaEnabled = gameController->SwiperStaminaEnabled();
  // The toggles are drawn from the copies, so this comes after all three are loaded.
  SetupSettingsMenuLayout();
}

void SettingsMenuController::SetupSettingsMenuLayout() {
  ShowToggle(swiperSilhuetteToggleOn, swiperSilhuetteToggleOff, swiperSilhuetteEnabled);
  ShowToggle(swiperArrowToggleOn, swiperArrowToggleOff, swiperArrowEnabled);
  ShowToggle(swiperStaminaToggleOn, swiperStaminaToggleOff, swiperStaminaEnabled);
}

void SettingsMenuController::OnSwiperSilhuetteButtonClicked() {
  swiperSilhuetteEnabled = !swiperSilhuetteEnabled;
  // Without a session the flip still shows, but it lives only in this component.
  if (gameController) gameController->SetSwiperSilhuette(swiperSilhuetteEnabled);
  SetupSettingsMenuLayout();
}

void SettingsMenuController::OnSwiperArrowButtonClicked() {
  swiperArrowEnabled = !swiperArrowEnabled;
  if (gameController) gameController->SetSwiperArrow(swiperArrowEnabled);
  SetupSettingsMenuLayout();
}

void SettingsMenuController::OnSwiperStaminaButtonClicked() {
  swiperStaminaEnabled = !swiperStaminaEnabled;
  if (gameController) gameController->SetSwiperStamina(swiperStaminaEnabled);
  SetupSettingsMenuLayout();
}

void SettingsMenuController::OnSlomoSliderValueChanged(float value) {
  // The bar is not written back here: its SetValue calls onChanged, which would loop if wired to
  // this handler.
  slomoProbability = value;
  if (gameController) gameController->SetSlomo(value);
}

}  // namespace fb
