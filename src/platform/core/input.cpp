/*
 * Turns queued input events into the state the game polls during one frame, and maps keys to and
 * from their names. BeginFrame clears the one-frame flags and then applies events in arrival
 * order, while held keys, the pointer position and the stick carry over until an event changes
 * them.
 */
#include "platform/core/input.h"

#include <algorithm>

namespace fb {

namespace {
const char* const KEY_NAMES[] = {"Escape", "F11",   "Space",  "Enter", "Backspace", "Tab",     "Left",
                                 "Right",  "Up",    "Down",   "W",     "A",         "S",       "D",
                                 "Quit",   "PadA",  "PadB",   "PadUp", "PadDown",   "PadLeft", "PadRight",
                                 "PadStart"};
// KeyName indexes the table by enum value, so both must keep the same order; this catches a
// differing count, not swapped names.
static_assert(sizeof(KEY_NAMES) / sizeof(KEY_NAMES[0]) == static_cast<size_t>(Key::COUNT));
}  // namespace

const char* KeyName(Key k) { return KEY_NAMES[static_cast<int>(k)]; }

bool KeyFromName(const std::string& name, Key* out) {
  for (int i = 0; i < static_cast<int>(Key::COUNT); ++i)
    if (name == KEY_NAMES[i]) {
      *out = static_cast<Key>(i);
      return true;
    }
  return false;
}

void Input::Queue(const InputEvent& e) { queue_.push_back(e); }

void Input::BeginFrame() {
  downThisFrame_ = upThisFrame_ = false;
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  // An event queued from onEventApplied lands in queue_ and waits for the next frame, instead of
  // growing the vector being walked.
  applying_.swap(queue_);
  queue_.clear();
  for (const InputEvent& e : applying_) {
    switch (e.type) {
      case InputEvent::Type::Down:
        downThisFrame_ = true;
        held_ = true;
        position_ = e.position;
        break;
      case InputEvent::Type::Move:
        position_ = e.position;
        break;
      case InputEvent::Type::Up:
        upThisFrame_ = true;
        held_ = false;
        position_ = e.position;
        break;
      case InputEvent::Type::Key:
        keysDown_[static_cast<int>(e.key)] = true;
        break;
      case InputEvent::Type::KeyDown:
        keysDown_[static_cast<int>(e.key)] = true;
        keysHeld_[static_cast<int>(e.key)] = true;
        break;
      case InputEvent::Type::KeyUp:
        keysHeld_[static_cast<int>(e.key)] = false;
        break;
      case InputEvent::Type::Stick:
        stick_ = glm::clamp(e.position, glm::vec2(-1), glm::vec2(1));
        break;
    }
    // Runs after the event took effect, so a listener reads the updated state.
    if (onEventApplied) onEventApplied(e);
  }
  applying_.clear();
}

}  // namespace fb
