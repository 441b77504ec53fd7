#pragma once
// The windowed run loop of the `frostblade` program: opens the window (unless OpenGameWindow
// already did), then per frame reads
// the window's events, applies scripted input, runs engine.Tick with the real frame time
// (or the script's), optionally keeps the frame's pixels for --screenshot, swaps and sleeps
// to pace to engine.targetFrameRate. Ends on the frame limit, a quit request or the window
// closing (which sends the app-quit hooks). Returns the exit code: 0, or 1 when the window
// or its GL context cannot be made.
namespace fb {

class Engine;
class ScriptPlayer;
class ScriptWriter;
struct AppOptions;

// Opens the game window with its GL context, so that the program can build its scene while the
// window exists (its drawable size known, its context current). False, with a log line, when it
// cannot be made.
bool OpenGameWindow(Engine& engine, const AppOptions& options);

int RunWindowed(Engine& engine, const AppOptions& options, ScriptPlayer* player, ScriptWriter* recorder);

}  // namespace fb
