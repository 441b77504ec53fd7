#pragma once
// Pointer, key and gamepad input as the game reads it each frame. Events (from the window, a
// script or a test) are queued and become the frame's state when the frame begins, so a press
// and a release that arrive within one frame are both seen in that frame. The primary pointer
// is the first finger or the left mouse button; positions are pixels with x to the right and
// y up from the bottom-left corner of the window. Keys are the keyboard's and the gamepad's
// buttons alike (Pad...); a key is pressed (KeyDown) and released (KeyUp), or tapped (Key:
// down this frame, not held after it). The gamepad's right stick is a position in -1..1 on
// each axis, y up.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace fb {

enum class Key : uint8_t {
  Escape, F11, Space, Enter, Backspace, Tab, Left, Right, Up, Down,
  W, A, S, D,
  Quit,  // Ctrl+Q
  PadA, PadB, PadUp, PadDown, PadLeft, PadRight, PadStart,
  COUNT
};

// The gamepad's buttons (PadA and after).
inline bool IsPadKey(Key k) { return k >= Key::PadA && k < Key::COUNT; }

// Name used in input scripts ("Escape", "F11", ...).
const char* KeyName(Key k);
bool KeyFromName(const std::string& name, Key* out);

struct InputEvent {
  enum class Type : uint8_t { Down, Move, Up, Key, KeyDown, KeyUp, Stick };
  Type type = Type::Move;
  glm::vec2 position{0};  // the pointer's, or the stick's for Stick
  Key key = Key::Escape;
  // Made by the game from other input (a swipe from the arrow keys): replaying the input it
  // came from makes it again, so it is not recorded.
  bool synthetic = false;
};

class Input {
 public:
  Input() { queue_.reserve(64); }

  void Queue(const InputEvent& e);
  void QueuePointerDown(glm::vec2 p) { Queue({InputEvent::Type::Down, p, Key::Escape}); }
  void QueuePointerMove(glm::vec2 p) { Queue({InputEvent::Type::Move, p, Key::Escape}); }
  void QueuePointerUp(glm::vec2 p) { Queue({InputEvent::Type::Up, p, Key::Escape}); }
  void QueueKey(Key k) { Queue({InputEvent::Type::Key, {}, k}); }
  void QueueKeyDown(Key k) { Queue({InputEvent::Type::KeyDown, {}, k}); }
  void QueueKeyUp(Key k) { Queue({InputEvent::Type::KeyUp, {}, k}); }
  void QueueStick(glm::vec2 p) { Queue({InputEvent::Type::Stick, p, Key::Escape}); }

  // Turns the queued events into this frame's state (called by the engine).
  void BeginFrame();

  bool GetPointerDown() const { return downThisFrame_; }
  bool GetPointer() const { return held_; }
  bool GetPointerUp() const { return upThisFrame_; }
  glm::vec2 PointerPosition() const { return position_; }
  // The key went down this frame (a tap included).
  bool GetKeyDown(Key k) const { return keysDown_[static_cast<int>(k)]; }
  // The key is held after this frame's events.
  bool GetKey(Key k) const { return keysHeld_[static_cast<int>(k)]; }
  glm::vec2 StickPosition() const { return stick_; }

  // Called for every event as it is applied (the replay recorder listens here).
  std::function<void(const InputEvent&)> onEventApplied;

 private:
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> applying_;
  bool downThisFrame_ = false, upThisFrame_ = false, held_ = false;
  glm::vec2 position_{0};
  bool keysDown_[static_cast<int>(Key::COUNT)] = {};
  bool keysHeld_[static_cast<int>(Key::COUNT)] = {};
  glm::vec2 stick_{0};
};

}  // namespace fb
