#pragma once
// The headless run loop: no window, GPU or sound device; each frame takes the options' fixed
// time or the script's, and a script's screen sizes become the engine's. It ends at the frame
// limit or a quit request and sends the app-quit hooks.
#include "platform/app/app_options.h"

namespace fb {

class Engine;
class ScriptPlayer;

// Returns the exit code (0).
int RunHeadless(Engine& engine, const AppOptions& options, ScriptPlayer* player);

}  // namespace fb
