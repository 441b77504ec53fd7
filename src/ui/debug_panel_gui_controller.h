#pragma once
// The hidden debug panel for trying out progress: wipe the saves, grant or take gold, unlock
// the next level or everything, and read the frame rate. Drawn with the immediate-mode debug
// GUI over the game; Escape shows and hides it, in every game state.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class GameSession;

class GUIController : public Component {
 public:
  static constexpr float FONT_SIZE = 30;
  static constexpr float AREA_X = 10, AREA_Y = 10, AREA_WIDTH = 300, AREA_HEIGHT = 1000;
  static constexpr int LEVEL_UP_GOLD = 500;
  static constexpr int GOLD_STEP = 5000;
  static constexpr int MAX_LEVEL_GOLD = 20000;
  static constexpr const char* FRAMERATE_PREFIX = "Framerate: ";

  Ref<GameSession> gameController;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  bool ShowGUI() const { return showGUI; }

  // The button actions, in the panel's order.
  void ResetAllSaves();
  void LevelUp();
  void TakeGoldAway();
  void AddGold();
  void MaxLevel();

  // "Framerate: " and the whole frames per second of a scaled frame time; 0 when time stands
  // still (the game hidden), so the label never divides by zero.
  static void FormatFramerate(float scaledDeltaTime, char* out, size_t size);

 private:
  bool showGUI = false;
};

}  // namespace fb
