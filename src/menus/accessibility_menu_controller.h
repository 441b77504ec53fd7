#pragma once
// The settings menu's accessibility rows: the colour-vision marks and the screen shake (on or
// off) and the text size (each press steps 100 % -> 125 % -> 150 % -> 100 %). Shows the session's values on
// opening and passes each change back at once, where it is stored.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Engine;
class Entity;
class GameSession;

class AccessibilityMenuController : public Component {
 public:
  Ref<GameSession> gameController;
  Ref<Entity> colourMarksToggleOn, colourMarksToggleOff;
  Ref<Entity> textSizeText;  // "125 %"
  Ref<Entity> screenShakeToggleOn, screenShakeToggleOff;

  void OnEnable() override;
  void OnColourMarksButtonClicked();
  void OnTextSizeButtonClicked();
  void OnScreenShakeButtonClicked();
  // The size after `percent` in the cycle (100 after anything unknown).
  static int NextTextSize(int percent);
  // Draws every text of the UI at `percent` of its size (inside its rectangle); nothing
  // without the UI module.
  static void ApplyTextSize(Engine& engine, int percent);

 private:
  void Show();
};

}  // namespace fb
