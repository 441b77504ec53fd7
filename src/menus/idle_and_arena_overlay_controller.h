#pragma once
// The overlay of the idle and arena rounds: counts the round's gold and offers a small menu
// (resume, return to the main menu). The game keeps running while its menu layer is shown.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Entity;

class IdleAndArenaOverlayController : public Component {
 public:
  // Gold of the current round; GameController zeroes it when the round becomes active.
  int SessionGold = 0;
  Ref<Entity> gold;
  Ref<Entity> normalPanel;
  Ref<Entity> fadedPanel;

  void Start() override;
  // One more gold for this round.
  void IncrementGold();
  void OnMenuButtonClick();
  void OnResumeButtonClick();
  void OnMainMenuButtonClick();
  // What the gold label shows.
  const std::string& GoldText() const { return goldText; }

 private:
  void ShowGold(const std::string& text);
  std::string goldText;
};

}  // namespace fb
