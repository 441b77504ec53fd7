#pragma once
// Scripted input: the text format in which tests, the headless runner and session
// recordings describe pointer and key events and frame times. One event per line:
//   FRAME down X Y      FRAME move X Y      FRAME up X Y      (pixels, y up from the bottom)
//   FRAME key NAME      a tap: down this frame, released by its end
//   FRAME keydown NAME  FRAME keyup NAME   a key pressed and held, and its release
//                       (Escape, F11, Space, Enter, Backspace, Tab, Left, Right, Up, Down, W,
//                       A, S, D, Quit for Ctrl+Q; the gamepad's PadA, PadB, PadUp, PadDown,
//                       PadLeft, PadRight, PadStart)
//   FRAME stick X Y     the gamepad's right stick, -1..1 each way, y up
//   FRAME dt SECONDS    (the frame time from that frame on)
//   0 seed N            (the random seed; frame 0 only)
// FRAME is the 0-based index of the frame at whose start the event is applied. `#` starts a
// comment; blank lines are allowed; a NUL byte anywhere is an error. Lines may come in any frame order; events of one frame
// keep their order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/input.h"

namespace fb {

struct ScriptEvent {
  int64_t frame = 0;
  enum class Kind : uint8_t { Pointer, Key, FrameTime } kind = Kind::Pointer;
  InputEvent input;
  float dt = 0;
};

struct InputScript {
  std::optional<uint32_t> seed;
  std::vector<ScriptEvent> events;  // sorted by frame, stable

  // Parses `text`; on a malformed line returns false and sets `error` to
  // "<file>:<line>: expected ..." naming what was expected.
  static bool Parse(const std::string& text, const std::string& fileName, InputScript* out, std::string* error);
  // Reads a regular file of at most MAX_FILE_BYTES; anything else is refused with an error
  // naming the file.
  static bool Load(const std::string& path, InputScript* out, std::string* error);
  // Far beyond any recording (a minute of play is a few kilobytes).
  static constexpr size_t MAX_FILE_BYTES = 16u << 20;
};

// Feeds a script into an engine frame by frame.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(const InputScript& script) : script_(script) {}
  // Queues the events of `frame` into `input` and updates the frame time; returns the frame
  // time to use for this frame.
  float Apply(int64_t frame, Input& input, float currentDt);
  // The last frame that holds an event.
  int64_t LastFrame() const { return script_.events.empty() ? -1 : script_.events.back().frame; }

 private:
  const InputScript& script_;
  size_t next_ = 0;
};

// Writes the script format (the session recorder).
class ScriptWriter {
 public:
  void Seed(uint32_t seed);
  void Event(int64_t frame, const InputEvent& e);
  void FrameTime(int64_t frame, float dt);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  float lastDt_ = -1;
};

}  // namespace fb
