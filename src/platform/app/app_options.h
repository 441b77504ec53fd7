#pragma once
// Command-line options of the `frostblade` program. Parsing never exits by itself: it
// returns a result the caller acts on (usage text and exit code 2 for bad options).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fb {

struct AppOptions {
  bool headless = false;
  float dt = 1.0f / 120.0f;          // fixed frame time of headless runs
  std::optional<int64_t> frames;     // quit after this many frames
  std::optional<uint32_t> seed;
  std::string dataDir;               // empty: the per-user preference path
  std::string inputFile;
  std::string recordFile;
  std::string screenshotFile;
  std::string scene;                 // empty: the game's start scene
  int windowWidth = 540, windowHeight = 1170;
  bool fullscreen = false;
  // Game choices made from the command line.
  std::optional<int> level;
  bool idle = false, arena = false;
  std::optional<int> character;
  bool start = false;
  bool checkLevels = false;
  bool help = false;
  bool version = false;
  // --window was given (otherwise the window takes its remembered or fitted size).
  bool windowGiven = false;
  bool timing = false;  // print when the first frame is done (start-up measurements)
};

// With --timing, the run loops call this once the first frame is done (drawn and finished on
// the GPU in a window): one line with the monotonic clock in milliseconds, which a measuring
// parent compares with its own reading from before it started the program.
inline void ReportFirstFrame(const AppOptions& opt) {
  if (!opt.timing) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::printf("first frame done at %.3f ms (monotonic clock)\n", std::chrono::duration<double, std::milli>(now).count());
  std::fflush(stdout);
}

struct ParseResult {
  bool ok = true;
  std::string error;  // why parsing failed
};

ParseResult ParseAppOptions(const std::vector<std::string>& args, AppOptions* out);
std::string AppUsage();

}  // namespace fb
