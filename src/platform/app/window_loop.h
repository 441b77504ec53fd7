#pragma once
// The windowed run loop of the `frostblade` program: opens the window (unless OpenGameWindow
// already did), then per frame reads
// the window's events, applies scripted input, runs engine.Tick with the real frame time
// (or the script's), optionally keeps the frame's pixels for --screenshot, swaps and sleeps
// to pace to engine.targetFrameRate. Ends on the frame limit, a quit request or the window
// closing (which sends the app-quit hooks). Returns the exit code: 0, or 1 when the window
// or its GL context cannot be made.
#include <optional>

#include "platform/window/window_placement.h"

namespace fb {

class Engine;
class ScriptPlayer;
class SettingsStore;
struct AppOptions;

// Opens the game window with its GL context, so that the program can build its scene while the
// window exists (its drawable size known, its context current). False, with a log line, when it
// cannot be made.
bool OpenGameWindow(Engine& engine, const AppOptions& options);

int RunWindowed(Engine& engine, const AppOptions& options, ScriptPlayer* player);

// The window's last rectangle is stored under these keys of the program's own (not the
// game's), ints in logical points: x, y, width, height.
inline constexpr const char* WINDOW_PREF_KEYS[] = {"frostblade.window.x", "frostblade.window.y",
                                                   "frostblade.window.width", "frostblade.window.height"};

// The stored window rectangle, or nothing when a key is missing or it is no usable window
// (too small, too large, too far off: a damaged or edited store).
std::optional<ScreenRect> RememberedWindow(const SettingsStore& store);

}  // namespace fb
