#pragma once
// Pointer and key input as the game reads it each frame. Events (from the window, a script or
// a test) are queued and become the frame's state when the frame begins, so a press and a
// release that arrive within one frame are both seen in that frame. The primary pointer is
// the first finger or the left mouse button; positions are pixels with x to the right and y
// up from the bottom-left corner of the window.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace fb {

enum class Key : uint8_t { Escape, F11, Space, Enter, Backspace, Tab, Left, Right, Up, Down, COUNT };

// Name used in input scripts ("Escape", "F11", ...).
const char* KeyName(Key k);
bool KeyFromName(const std::string& name, Key* out);

struct InputEvent {
  enum class Type : uint8_t { Down, Move, Up, Key };
  Type type = Type::Move;
  glm::vec2 position{0};
  Key key = Key::Escape;
};

class Input {
 public:
  Input() { queue_.reserve(64); }

  void Queue(const InputEvent& e);
  void QueuePointerDown(glm::vec2 p) { Queue({InputEvent::Type::Down, p, Key::Escape}); }
  void QueuePointerMove(glm::vec2 p) { Queue({InputEvent::Type::Move, p, Key::Escape}); }
  void QueuePointerUp(glm::vec2 p) { Queue({InputEvent::Type::Up, p, Key::Escape}); }
  void QueueKey(Key k) { Queue({InputEvent::Type::Key, {}, k}); }

  // Turns the queued events into this frame's state (called by the engine).
  void BeginFrame();

  bool GetPointerDown() const { return downThisFrame_; }
  bool GetPointer() const { return held_; }
  bool GetPointerUp() const { return upThisFrame_; }
  glm::vec2 PointerPosition() const { return position_; }
  bool GetKeyDown(Key k) const { return keysDown_[static_cast<int>(k)]; }

  // Called for every event as it is applied (the session recorder listens here).
  std::function<void(const InputEvent&)> onEventApplied;

 private:
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> applying_;
  bool downThisFrame_ = false, upThisFrame_ = false, held_ = false;
  glm::vec2 position_{0};
  bool keysDown_[static_cast<int>(Key::COUNT)] = {};
};

}  // namespace fb
