#pragma once
// The `frostblade` program's run loop: parses options, opens the stored settings, builds an
// Engine with the modules the game installs, loads the start scene and drives frames — with a
// fixed frame time and no window in headless runs, from the window otherwise — until the
// frame limit, a quit request or the window closing. Quitting always sends the app-quit hooks.
#include <functional>
#include <string>
#include <vector>

#include "platform/app/app_options.h"

namespace fb {

class Engine;

struct GameSetup {
  // The scene loaded at start-up (--scene loads another).
  std::string startScene;
  // Loads the game's content before anything else: when it fails (a missing or broken level
  // file), the program prints the error and exits 1 without opening the stored settings, so
  // progress is never rewritten by a game that has no levels to offer.
  std::function<bool(std::string* error)> loadContent;
  // Refuses choices the content cannot serve (an unknown scene, a level beyond the catalog),
  // once the content is loaded and before the saves are opened: false with the reason, and
  // the program exits 2.
  std::function<bool(const AppOptions&, std::string* error)> checkOptions;
  // Installs modules, scenes and templates into a fresh engine.
  std::function<void(Engine&, const AppOptions&)> install;
  // Runs once the start scene is up (command-line choices such as --start).
  std::function<void(Engine&, const AppOptions&)> afterStart;
  // --check-levels: returns the exit code.
  std::function<int(const AppOptions&)> checkLevels;
  // --export-save and --import-save: return the exit code.
  std::function<int(const AppOptions&)> exportSave, importSave;
};

// Returns the process exit code: 0 success; 1 the content or the stored settings cannot be
// used, another game holds the data folder, a write of the store failed during the run, or
// the recording could not be written at the end; 2 bad options, an unusable --input
// or a --record file that cannot be written. --export-save, --import-save and --verify-replay
// answer with their own codes (replay_verification.h and the game's set-up).
int RunApp(const std::vector<std::string>& args, const GameSetup& game);

// The per-user data directory for saves (SDL's preference path, under $XDG_DATA_HOME), made
// if missing; empty, with the reason in `*why`, when it cannot be made.
std::string DefaultDataDir(std::string* why = nullptr);
// The data directory a run uses: --data-dir, else the per-user one. Empty after printing one
// line when the per-user one cannot be made (the caller exits 1).
std::string ChosenDataDir(const std::string& given);

// The program's version, as the build names it ("0.1").
const char* AppVersion();

}  // namespace fb
