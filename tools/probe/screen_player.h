#pragma once
// The player who plays from the screen alone. Each frame it is shown a ScreenView, the pixels
// where the fighters are drawn (x to the right, y up from the bottom-left, as the pointer
// reads them), and from nothing else it picks the swipe that cuts towards the nearest enemy:
// no facing, no sword or stamina the game keeps inside, no enemy hidden off the screen.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace fb {
class Engine;
class GameController;
}  // namespace fb

namespace fb::probe {

struct ScreenView {
  glm::vec2 chest{0};                      // the player's fighter
  glm::vec2 rightShoulder{0}, leftShoulder{0};  // its shoulders: which way it faces
  std::vector<glm::vec2> enemies;          // the chest of every standing enemy on the screen
  // The screen shows a slow-motion close-up rather than the lane: nothing else is read then.
  bool closeUp = false;
};

// What the main camera shows of the round now; nothing before the player's fighter is drawn.
// A close-up is seen as one, and the player waits it out as anybody watching it would.
std::optional<ScreenView> LookAtScreen(Engine& engine, GameController& gc);

// How much the camera's downward look squashes distances up the screen against distances across
// it: the ice seen from 30 degrees above shows depth at sin(30°) of its width.
inline constexpr float SCREEN_DEPTH_SQUASH = 0.5f;
// Seconds between the screen player's swipes: a quick player's steady pace.
inline constexpr float SCREEN_PLAYER_PACE = 0.8f;

// The swipe (a unit vector in pointer pixels) towards the enemy drawn nearest the player's
// fighter, given which way the fighter is seen to face; nothing when no enemy is on the screen.
std::optional<glm::vec2> ScreenSwipe(const ScreenView& view);

}  // namespace fb::probe
