/*
 * Ticks the engine frame after frame without a window, on fixed or scripted frame times, then
 * sends the app-quit hooks.
 */
#include "platform/app/headless_loop.h"

#include "platform/core/engine.h"
#include "platform/core/input_script.h"

namespace fb {

int RunHeadless(Engine& engine, const AppOptions& opt, ScriptPlayer* player) {
  float dt = opt.dt;
  for (int64_t frame = 0;; ++frame) {
    if (opt.frames && frame >= *opt.frames) break;
    if (player) dt = player->Apply(frame, engine.GetInput(), dt, &engine.screenSize);
    engine.Tick(dt);
    if (frame == 0) ReportFirstFrame(opt);
    // Checked after the tick, so the frame that brings Quit is still played.
    if (engine.GetInput().GetKeyDown(Key::Quit)) engine.RequestQuit();
    if (engine.QuitRequested()) break;
  }
  engine.SendAppQuit();
  return 0;
}

}  // namespace fb
