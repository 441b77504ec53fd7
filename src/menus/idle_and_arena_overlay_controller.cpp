/*
 * Gold changes go through ShowGold, which keeps the text and mirrors it to the label when there is
 * one, while the menu and resume handlers swap the two panels in opposite directions.
 */
#include "menus/idle_and_arena_overlay_controller.h"

#include "platform/core/entity.h"
#include "menus/menu_label.h"

namespace fb {

// Resets the shown text only; SessionGold keeps the value it has.
void IdleAndArenaOverlayController::Start() { ShowGold("0"); }

void IdleAndArenaOverlayController::IncrementGold() {
  SessionGold += 1;
  ShowGold(std::to_string(SessionGold));
}

void IdleAndArenaOverlayController::OnMenuButtonClick() {
  if (normalPanel) normalPanel->SetActive(false);
  if (fadedPanel) fadedPanel->SetActive(true);
}

void IdleAndArenaOverlayController::OnResumeButtonClick() {
  if (normalPanel) normalPanel->SetActive(true);
  if (fadedPanel) fadedPanel->SetActive(false);
}

void IdleAndArenaOverlayController::OnMainMenuButtonClick() { GetEntity().SetActive(false); }

void IdleAndArenaOverlayController::ShowGold(const std::string& text) {
  goldText = text;
  if (MenuLabel* label = gold ? gold->GetComponent<MenuLabel>() : nullptr) label->SetText(text);
}

}  // namespace fb
