#pragma once
// The replay recorder: an engine module that writes down, from the moment it is installed,
// what it takes to play the run again (the build, the seed, the command-line choices, the
// stored values at the start, the screen size, every frame time and every input event as it is
// applied) and the end-of-round record of the last round the game reported. Its text is an
// input script (input_script.h): `--input` replays it, `--verify-replay` replays it and compares
// the end of its last round. The program installs one for every run; `--record` writes its text
// at the end, and the game saves it under the data directory on request (SaveReplay).
//
// A line per input event and per change of frame time (every frame in a window, some 3 KB a
// second): the text stops growing, with one log line, short of the largest script a replay
// reads, and a recording that stopped is no longer saved as a replay.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_module.h"
#include "platform/core/input_script.h"
#include "platform/store/stored_value.h"

namespace fb {

class Engine;

class ReplayRecorder : public EngineModule {
 public:
  // What the run begins with.
  struct Start {
    std::string version;
    std::string commit;
    uint32_t seed = 0;
    std::vector<std::string> options;
    std::vector<StoredValue> store;
    // False while a recording is being verified: a SAVE REPLAY pressed in it saves nothing.
    bool savesReplays = true;
  };
  static constexpr const char* REPLAYS_DIR = "replays";

  ReplayRecorder(Engine& engine, const Start& start);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void OnFrameBegin() override;

  // The game reports the end of a round with its record; it replaces the one before.
  void RoundEnded(std::vector<std::pair<std::string, std::string>> fields);
  const std::optional<InputScript::RoundEnd>& LastRoundEnd() const { return lastRoundEnd_; }
  // The recording so far, with the end record of the last round.
  std::string Text() const;
  // The text stopped growing: the run outran the largest script a replay reads.
  bool Stopped() const { return stopped_; }
  // Writes Text() to a new file `dataDir`/replays/<stem>.txt (<stem>-2.txt and so on when
  // that exists). False with `error` before any round has ended, once the text has stopped,
  // or when the file cannot be written.
  bool SaveReplay(const std::filesystem::path& dataDir, const std::string& stem, std::filesystem::path* written,
                  std::string* error) const;
  // The replays folder is kept under this many bytes: after each save the oldest replays go
  // until the rest fit (the one just written always stays).
  static constexpr std::uintmax_t REPLAYS_LIMIT_BYTES = 64u << 20;
  // Deletes the oldest replays (`*.txt`, by modification time, then name) in `dir` until the
  // others take at most `limit` bytes, never `keep`. Returns how many it deleted.
  static int BoundReplays(const std::filesystem::path& dir, std::uintmax_t limit, const std::filesystem::path& keep);

 private:
  bool Room();

  Engine& engine_;
  ScriptWriter writer_;
  glm::ivec2 screen_{0};
  std::optional<InputScript::RoundEnd> lastRoundEnd_;
  bool stopped_ = false;
  bool savesReplays_ = true;
};

}  // namespace fb
