#pragma once
// Scripted input: the text format in which tests, the headless runner and replay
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
//   FRAME screen W H    (the drawable size in pixels from that frame on)
// Replay recordings also carry what it takes to play them again and what they ended with:
//   0 version V         (the build that recorded it; frame 0 only)
//   0 commit C          (the commit that build was made from; frame 0 only)
//   0 option ARG        (one command-line argument of the choices the run began with,
//                        "--level", "3", "--start": one line each, in order)
//   0 store KEY TYPE V  (a stored value at the start; TYPE int, float or text)
//   FRAME end NAME V    (a field of the end-of-round record of the run's last round,
//                        which ended on FRAME; every end line names the same frame)
// FRAME is the 0-based index of the frame at whose start the event is applied. `#` starts a
// comment; blank lines are allowed; a NUL byte anywhere is an error. Lines may come in any frame order; events of one frame
// keep their order. Keys, texts, arguments and end fields are written with every space,
// control byte, '#' and '%' as %XX (the empty text as a lone %), so that each is one word.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/input.h"
#include "platform/store/stored_value.h"

namespace fb {

struct ScriptEvent {
  int64_t frame = 0;
  enum class Kind : uint8_t { Pointer, Key, FrameTime, Screen } kind = Kind::Pointer;
  InputEvent input;
  float dt = 0;
  glm::ivec2 screen{0};
};

struct InputScript {
  // The end-of-round record of a recording's last round: named fields in the order written.
  struct RoundEnd {
    int64_t frame = 0;
    std::vector<std::pair<std::string, std::string>> fields;
    bool operator==(const RoundEnd&) const = default;
  };

  std::optional<uint32_t> seed;
  std::vector<ScriptEvent> events;  // sorted by frame, stable
  std::optional<std::string> version;
  std::optional<std::string> commit;
  std::vector<std::string> options;
  std::vector<StoredValue> store;
  std::optional<RoundEnd> roundEnd;

  // The last frame the script says anything about (an event or the end of its round), or -1.
  int64_t LastFrame() const;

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
  // time to use for this frame. Screen sizes go to `screen` when given (a headless run; a
  // window decides its own size).
  float Apply(int64_t frame, Input& input, float currentDt, glm::ivec2* screen = nullptr);
  // The last frame that holds an event.
  int64_t LastFrame() const { return script_.events.empty() ? -1 : script_.events.back().frame; }

 private:
  const InputScript& script_;
  size_t next_ = 0;
};

// Writes the script format (the replay recorder).
class ScriptWriter {
 public:
  void Seed(uint32_t seed);
  void Event(int64_t frame, const InputEvent& e);
  void FrameTime(int64_t frame, float dt);
  void Screen(int64_t frame, glm::ivec2 size);
  void Version(const std::string& version);
  void Commit(const std::string& commit);
  void Options(const std::vector<std::string>& args);
  void Store(const std::vector<StoredValue>& values);
  const std::string& Text() const { return text_; }
  // The end lines of a round's record, to follow a recording's text.
  static std::string RoundEndText(const InputScript::RoundEnd& end);

 private:
  std::string text_;
  float lastDt_ = -1;
};

}  // namespace fb
