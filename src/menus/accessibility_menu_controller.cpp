/*
 * Turns presses on the accessibility rows into changes of the session's settings. Each handler
 * reads the current value from the session, writes the new one back and calls Show, which reads
 * everything again. The menu keeps no copy of the values, so the rows cannot drift from the
 * session.
 */
#include "menus/accessibility_menu_controller.h"

#include <iterator>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui_module.h"
#include "session/game_session.h"
#include "menus/menu_widgets.h"

namespace fb {

// The remainder wraps the last size round to the first: with three sizes, 150 at index 2 gives (2
// + 1) % 3 = 0, which is 100.
int AccessibilityMenuController::NextTextSize(int percent) {
  constexpr int COUNT = static_cast<int>(std::size(GameSession::TEXT_SIZES));
  for (int i = 0; i < COUNT; ++i)
    if (GameSession::TEXT_SIZES[i] == percent) return GameSession::TEXT_SIZES[(i + 1) % COUNT];
  return GameSession::TEXT_SIZES[0];
}

void AccessibilityMenuController::ApplyTextSize(Engine& engine, int percent) {
  // The UI takes a factor, so 125 becomes 1.25.
  if (auto* ui = engine.GetModule<UiModule>()) ui->textScale = static_cast<float>(percent) / 100.0f;
}

void AccessibilityMenuController::OnEnable() {
  // A session that is already linked is kept; the search runs only when the link is empty.
  if (!gameController) gameController = FindGameSession(GetEngine());
  Show();
}

void AccessibilityMenuController::Show() {
  if (!gameController) return;
  const bool marks = gameController->ColourVisionMarks();
  menu::Show(colourMarksToggleOn, marks);
  menu::Show(colourMarksToggleOff, !marks);
  const bool shake = gameController->ScreenShake();
  menu::Show(screenShakeToggleOn, shake);
  menu::Show(screenShakeToggleOff, !shake);
  menu::SetLabel(textSizeText, std::to_string(gameController->TextSizePercent()) + " %");
}

void AccessibilityMenuController::OnColourMarksButtonClicked() {
  if (!gameController) return;
  gameController->SetColourVisionMarks(!gameController->ColourVisionMarks());
  Show();
}

void AccessibilityMenuController::OnTextSizeButtonClicked() {
  if (!gameController) return;
  gameController->SetTextSizePercent(NextTextSize(gameController->TextSizePercent()));
  Show();
}

void AccessibilityMenuController::OnScreenShakeButtonClicked() {
  if (!gameController) return;
  gameController->SetScreenShake(!gameController->ScreenShake());
  Show();
}

}  // namespace fb
