#pragma once
// The personal bests and the SAVE REPLAY button of a result panel. When the panel opens it
// shows the bests the round competed for (what the session's last round result says: "NEW
// BEST" with the previous best, or the best that still stands) and offers the round's replay
// once; the button then says whether the replay was saved.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Entity;
class GameSession;

class RoundResultPanelController : public Component {
 public:
  static constexpr int BEST_LINES = 2;
  static constexpr const char* SAVE_CAPTION = "SAVE REPLAY";
  static constexpr const char* SAVED_CAPTION = "REPLAY SAVED";
  static constexpr const char* NOT_SAVED_CAPTION = "NOT SAVED";

  Ref<GameSession> gameController;
  Ref<Entity> bestLines[BEST_LINES];
  Ref<Entity> saveReplayButton, saveReplayCaption;

  void OnEnable() override;
  void OnSaveReplayButtonClicked();
  // The file the last press saved, empty before.
  const std::string& SavedFile() const { return savedFile; }

 private:
  std::string savedFile;
};

}  // namespace fb
