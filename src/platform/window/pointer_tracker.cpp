/*
 * Lets one source at a time own the pointer: the first left button or finger to go down claims it,
 * and presses from others are ignored until that owner lifts or Cancel runs. Positions are
 * converted to y-up drawable pixels before they are stored or sent.
 */
#include "platform/window/pointer_tracker.h"

namespace fb {

namespace {
InputEvent Make(InputEvent::Type t, glm::vec2 p) { return {t, p, Key::Escape}; }
}  // namespace

glm::vec2 PointerTracker::MouseToPixels(int x, int y) const {
  // The window size is raised to at least 1 so the division stays finite. With an 800x600 window
  // and a 1600x1200 drawable, mouse point (100, 50) becomes pixel (200, 1100).
  glm::vec2 ratio = glm::vec2(drawable_) / glm::vec2(glm::max(window_, glm::ivec2(1)));
  return {x * ratio.x, drawable_.y - y * ratio.y};
}

glm::vec2 PointerTracker::TouchToPixels(float nx, float ny) const {
  return {nx * drawable_.x, (1.0f - ny) * drawable_.y};
}

std::optional<InputEvent> PointerTracker::MouseDown(int x, int y, bool leftButton, bool fromTouch) {
  if (fromTouch || !leftButton || owner_ != Owner::None) return std::nullopt;
  owner_ = Owner::Mouse;
  last_ = MouseToPixels(x, y);
  return Make(InputEvent::Type::Down, last_);
}

std::optional<InputEvent> PointerTracker::MouseMove(int x, int y, bool fromTouch) {
  // A move with no button held still gives an event, which hovering needs; only an owning finger
  // silences the mouse.
  if (fromTouch || owner_ == Owner::Finger) return std::nullopt;
  last_ = MouseToPixels(x, y);
  return Make(InputEvent::Type::Move, last_);
}

std::optional<InputEvent> PointerTracker::MouseUp(int x, int y, bool leftButton, bool fromTouch) {
  if (fromTouch || !leftButton || owner_ != Owner::Mouse) return std::nullopt;
  owner_ = Owner::None;
  last_ = MouseToPixels(x, y);
  return Make(InputEvent::Type::Up, last_);
}

std::optional<InputEvent> PointerTracker::FingerDown(int64_t finger, float nx, float ny) {
  if (owner_ != Owner::None) return std::nullopt;
  owner_ = Owner::Finger;
  finger_ = finger;
  last_ = TouchToPixels(nx, ny);
  return Make(InputEvent::Type::Down, last_);
}

std::optional<InputEvent> PointerTracker::FingerMove(int64_t finger, float nx, float ny) {
  if (owner_ != Owner::Finger || finger != finger_) return std::nullopt;
  last_ = TouchToPixels(nx, ny);
  return Make(InputEvent::Type::Move, last_);
}

std::optional<InputEvent> PointerTracker::FingerUp(int64_t finger, float nx, float ny) {
  if (owner_ != Owner::Finger || finger != finger_) return std::nullopt;
  owner_ = Owner::None;
  last_ = TouchToPixels(nx, ny);
  return Make(InputEvent::Type::Up, last_);
}

std::optional<InputEvent> PointerTracker::Cancel() {
  if (owner_ == Owner::None) return std::nullopt;
  // With the owner cleared, the real release that may still arrive is dropped, so one press does
  // not end twice.
  owner_ = Owner::None;
  return Make(InputEvent::Type::Up, last_);
}

}  // namespace fb
