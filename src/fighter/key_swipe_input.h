#pragma once
// Swipes from the keyboard and the gamepad. In a round, the arrow keys or WASD (two at once
// for a diagonal), the D-pad, or a flick of the right stick (its angle) make a swipe in that
// screen direction. The swipe is made of the primary pointer's own events, a press in the
// middle of the screen and, KEY_SWIPE_SECONDS later, a release a typical swipe's length away,
// so the player's stickman reads it exactly as a finger's (stamina, the arrow, the preview
// figure and the round's start included). The events are marked synthetic: a recording keeps
// the keys, and replaying them makes the swipe again.
// Only before and during a round, where a press in the middle of the screen would reach the
// arena (no menu, result panel or overlay menu over it), and while the real pointer is not
// held; there the arrow keys are the game's and the UI's focus moves by Tab alone. Elsewhere
// the keys move the UI's focus.
// Lengths are fractions of the window's shorter side; times are real seconds.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "session/game_session.h"

namespace fb {

class KeySwipeInput : public Component {
 public:
  // The release comes this long after the press, so that two keys pressed together are one
  // diagonal, and never in the press's own frame (which would count as a press only).
  static constexpr float KEY_SWIPE_SECONDS = 0.05f;
  // A typical finger swipe across a phone.
  static constexpr float SWIPE_LENGTH = 0.25f;
  // The stick starts a swipe beyond this deflection and may start another once back inside
  // STICK_REARM.
  static constexpr float STICK_FLICK = 0.6f, STICK_REARM = 0.3f;

  void Update() override;

  // The screen direction of the direction keys held or pressed this frame (not unit length;
  // zero for none or for opposite keys).
  static glm::vec2 KeysDirection(const class Input& input);

 private:
  enum class Phase { Idle, Pressed };
  bool SwipesAllowed();
  GameSessionHandle session;
  Phase phase = Phase::Idle;
  double pressedAt = 0;
  glm::vec2 origin{0};
  glm::vec2 direction{0};  // gathered while pressed
  bool stickArmed = true;
};

}  // namespace fb
