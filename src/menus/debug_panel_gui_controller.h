#pragma once
// The hidden debug panel for trying out progress: wipe the saves, grant or take gold, unlock
// the next level or everything, and read the frame rate. Drawn with the immediate-mode debug
// GUI over the game; Escape shows and hides it, in every game state.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_rect.h"

#include <glm/glm.hpp>

namespace fb {

class GameSession;

class GUIController : public Component {
 public:
  static constexpr float FONT_SIZE = 30;
  static constexpr float AREA_X = 10, AREA_Y = 10, AREA_WIDTH = 300;
  static constexpr int LEVEL_UP_GOLD = 500;
  static constexpr int GOLD_STEP = 5000;
  static constexpr int MAX_LEVEL_GOLD = 20000;
  static constexpr const char* FRAMERATE_PREFIX = "Framerate: ";
  // Wiping every save is one press from wherever the pointer was when Escape opened the
  // panel, so it asks for a second press within this many seconds of real time.
  static constexpr double RESET_CONFIRM_SECONDS = 3;
  static constexpr int BUTTON_COUNT = 5;
  // ResetAllSaves' caption while it is armed.
  static constexpr const char* RESET_CONFIRM_TEXT = "Again: wipe all";

  Ref<GameSession> gameController;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  bool ShowGUI() const { return showGUI; }

  // Where the panel is drawn on its backing, its buttons and the frame rate, screen
  // pixels from the top-left corner (min: top-left), in a window of `screen` pixels: inside
  // it, and the menus keep their controls out of it.
  static UiRect PanelFootprint(glm::ivec2 screen);

  // The button actions, in the panel's order. ResetAllSaves wipes only when it is the second
  // press within RESET_CONFIRM_SECONDS; the first arms it.
  void ResetAllSaves();
  bool ResetArmed() const;
  void LevelUp();
  void TakeGoldAway();
  void AddGold();
  void MaxLevel();

  // "Framerate: " and the whole frames per second of a scaled frame time; 0 when time stands
  // still (the game hidden), so the label never divides by zero.
  static void FormatFramerate(float scaledDeltaTime, char* out, size_t size);

 private:
  bool showGUI = false;
  double resetArmedAt = -1;  // unscaled time of the arming press; negative: not armed
};

}  // namespace fb
