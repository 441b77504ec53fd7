#pragma once
// Turns mouse and touch reports into the engine's one primary pointer: the left mouse button
// or the first finger down, never both for one touch (mouse events that SDL synthesises from
// touches are dropped). Output positions are drawable pixels from the bottom-left: mouse
// positions arrive in window points from the top-left and are scaled by drawable/window;
// touch positions arrive normalised 0..1 from the top-left.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/input.h"

namespace fb {

class PointerTracker {
 public:
  void SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    window_ = windowPoints;
    drawable_ = drawablePixels;
  }

  // Each returns the event to queue, if any. `fromTouch`: SDL made it from a touch.
  std::optional<InputEvent> MouseDown(int x, int y, bool leftButton, bool fromTouch);
  std::optional<InputEvent> MouseMove(int x, int y, bool fromTouch);
  std::optional<InputEvent> MouseUp(int x, int y, bool leftButton, bool fromTouch);
  std::optional<InputEvent> FingerDown(int64_t finger, float nx, float ny);
  std::optional<InputEvent> FingerMove(int64_t finger, float nx, float ny);
  std::optional<InputEvent> FingerUp(int64_t finger, float nx, float ny);
  // Focus lost: a held pointer is released where it was.
  std::optional<InputEvent> Cancel();

  glm::vec2 MouseToPixels(int x, int y) const;
  glm::vec2 TouchToPixels(float nx, float ny) const;

 private:
  enum class Owner { None, Mouse, Finger };
  Owner owner_ = Owner::None;
  int64_t finger_ = 0;
  glm::vec2 last_{0};
  glm::ivec2 window_{1, 1}, drawable_{1, 1};
};

}  // namespace fb
