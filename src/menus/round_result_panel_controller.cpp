/*
 * Fills the best lines and readies the replay button on enable, then saves the replay on a press.
 * The two steps share savedFile: while it is empty a press may save, and once it holds a name
 * further presses do nothing.
 */
#include "menus/round_result_panel_controller.h"

#include "platform/ui/button.h"
#include "session/game_session.h"
#include "session/round_result.h"
#include "menus/menu_lookup.h"
#include "menus/menu_widgets.h"

namespace fb {

void RoundResultPanelController::OnEnable() {
  if (!gameController) gameController = FindGameSession(GetEngine());
  const RoundResult* r = gameController ? gameController->LastRoundResult() : nullptr;
  const std::vector<std::string> lines = r ? r->BestLines() : std::vector<std::string>{};
  // Labels past the last line are blanked, so no text stays from an earlier showing.
  for (int i = 0; i < BEST_LINES; ++i) menu::SetLabel(bestLines[i], i < static_cast<int>(lines.size()) ? lines[i] : "");
  // Each round's panel offers its replay once.
  savedFile.clear();
  menu::SetLabel(saveReplayCaption, SAVE_CAPTION);
  if (saveReplayButton)
    if (auto* b = saveReplayButton->GetComponent<Button>()) b->interactable = true;
}

void RoundResultPanelController::OnSaveReplayButtonClicked() {
  if (!gameController || !savedFile.empty()) return;
  std::string file;
  const bool saved = gameController->SaveReplay(&file);
  // A failed save leaves savedFile empty and the button enabled, so the player can press again.
  if (saved) savedFile = file;
  menu::SetLabel(saveReplayCaption, saved ? SAVED_CAPTION : NOT_SAVED_CAPTION);
  if (saved && saveReplayButton)
    if (auto* b = saveReplayButton->GetComponent<Button>()) b->interactable = false;
}

}  // namespace fb
