#include "platform/app/window_loop.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/app/app_options.h"
#include "platform/core/engine.h"
#include "platform/core/input_script.h"
#include "platform/core/log.h"
#include "platform/render/gl_api.h"
#include "platform/render/image_io.h"
#include "platform/render/render_module.h"
#include "platform/store/settings_store.h"
#include "platform/window/window_module.h"

namespace fb {

namespace {

#ifndef __EMSCRIPTEN__
// Vsync would hold the loop to the display; a chosen rate is paced by sleeping instead.
// With vsync the swap waits for the display (adaptive where the driver has it, so a late frame
// is shown at once); without, and without a frame rate to keep, it does not wait at all.
void ApplySwapInterval(bool vsync) {
  if (!vsync) {
    SDL_GL_SetSwapInterval(0);
  } else if (SDL_GL_SetSwapInterval(-1) != 0) {
    SDL_GL_SetSwapInterval(1);
  }
}

// Sleeps until `frameStart` + 1/rate, the last millisecond by spinning (SDL_Delay is coarse).
void Pace(int targetFrameRate, uint64_t frameStart) {
  if (targetFrameRate <= 0) return;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t due = frameStart + freq / static_cast<uint64_t>(targetFrameRate);
  for (;;) {
    uint64_t now = SDL_GetPerformanceCounter();
    if (now >= due) return;
    double msLeft = 1000.0 * static_cast<double>(due - now) / static_cast<double>(freq);
    if (msLeft > 1.5)
      SDL_Delay(static_cast<Uint32>(msLeft - 1.0));
    else
      SDL_Delay(0);
  }
}

// A frame's longest sleep while the window is not seen.
constexpr int UNSEEN_FRAME_MS = 100;

#endif

constexpr const auto& WINDOW_KEYS = WINDOW_PREF_KEYS;

}  // namespace

std::optional<ScreenRect> RememberedWindow(const SettingsStore& store) {
  for (const char* k : WINDOW_KEYS)
    if (!store.HasKey(k)) return std::nullopt;
  ScreenRect r{{store.GetInt(WINDOW_KEYS[0]), store.GetInt(WINDOW_KEYS[1])},
               {store.GetInt(WINDOW_KEYS[2]), store.GetInt(WINDOW_KEYS[3])}};
  // A damaged save gives no size rather than a window of a million or no pixels.
  constexpr int MAX_SIDE = 1 << 15;
  if (r.size.x < 64 || r.size.y < 64 || r.size.x > MAX_SIDE || r.size.y > MAX_SIDE) return std::nullopt;
  // Compared both ways rather than through abs, which has no answer for the lowest int.
  if (r.pos.x < -MAX_SIDE || r.pos.x > MAX_SIDE || r.pos.y < -MAX_SIDE || r.pos.y > MAX_SIDE) return std::nullopt;
  return r;
}

namespace {

#ifndef __EMSCRIPTEN__
void RememberWindow(SettingsStore& store, const ScreenRect& r) {
  store.SetInt(WINDOW_KEYS[0], r.pos.x);
  store.SetInt(WINDOW_KEYS[1], r.pos.y);
  store.SetInt(WINDOW_KEYS[2], r.size.x);
  store.SetInt(WINDOW_KEYS[3], r.size.y);
}

#endif

}  // namespace

bool OpenGameWindow(Engine& engine, const AppOptions& opt) {
  WindowModule& window = WindowModule::Install(engine);
  RenderModule::Install(engine);
  if (window.IsOpen()) return true;
  WindowSettings ws;
  ws.width = opt.windowWidth;
  ws.height = opt.windowHeight;
  ws.sizeGiven = opt.windowGiven;
  ws.remembered = RememberedWindow(engine.Settings());
  ws.fullscreen = opt.fullscreen;
  std::string err;
  if (!window.Open(ws, &err)) {
    Log("cannot open the game window: %s", err.c_str());
    return false;
  }
  Log("window %dx%d points, drawable %dx%d pixels, %s", window.WindowSize().x, window.WindowSize().y,
      engine.screenSize.x, engine.screenSize.y, GlRendererName().c_str());
  return true;
}

// The web build runs its frames from the browser's animation frames (web_loop.cpp).
#ifndef __EMSCRIPTEN__
int RunWindowed(Engine& engine, const AppOptions& opt, ScriptPlayer* player) {
  if (!OpenGameWindow(engine, opt)) return 1;
  WindowModule& window = WindowModule::Install(engine);
  RenderModule& render = RenderModule::Install(engine);

  bool vsync = engine.vsync;
  ApplySwapInterval(vsync);
  const uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t frameStart = SDL_GetPerformanceCounter();
  float scriptDt = -1;  // the script's frame time once it sets one
  std::vector<uint8_t> shot;
  int shotW = 0, shotH = 0;
  bool closed = false;

  for (int64_t frame = 0;; ++frame) {
    if (opt.frames && frame >= *opt.frames) break;
    const uint64_t now = SDL_GetPerformanceCounter();
    float dt = frame == 0 ? 1.0f / (engine.targetFrameRate > 0 ? engine.targetFrameRate : 60)
                          : static_cast<float>(static_cast<double>(now - frameStart) / static_cast<double>(freq));
    frameStart = now;

    // While a replay runs, live pointer and key input would change what it reproduces.
    window.forwardInput = !(player && frame <= player->LastFrame());
    if (!window.PumpEvents()) {
      closed = true;
      break;
    }
    if (player) {
      float s = player->Apply(frame, engine.GetInput(), scriptDt);
      if (s >= 0) scriptDt = dt = s;
    }
    // Minimised or hidden: the game goes on (by its own pause rules) but draws nothing and
    // wakes only for events or a few times a second, instead of spinning on a swap that
    // shows nothing.
    const bool visible = window.Visible();
    engine.renderFrame = visible;
    engine.Tick(dt);
    if (visible) {
      if (!opt.screenshotFile.empty()) render.ReadPixels(&shotW, &shotH, &shot);
      window.SwapBuffers();
      render.ReportFrameTime(static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                                                static_cast<double>(freq)));
    }
    if (frame == 0 && opt.timing) {
      render.Finish();
      ReportFirstFrame(opt);
    }
    if (engine.GetInput().GetKeyDown(Key::Quit)) engine.RequestQuit();
    if (engine.QuitRequested()) break;
    if (!visible) {
      window.WaitForEvents(UNSEEN_FRAME_MS);
      continue;
    }
    if (engine.vsync != vsync) ApplySwapInterval(vsync = engine.vsync);
    // The game's own pace still holds with vsync: a display faster than it waits no less.
    Pace(engine.targetFrameRate, frameStart);
    // A hit-stop: the frame just shown stays up for the hold's real time, and the next frame's
    // time leaves the wait out, so the world goes on exactly where it stopped.
    if (const float hold = engine.GetTime().TakeHold(); hold > 0) {
      const uint64_t from = SDL_GetPerformanceCounter();
      SDL_Delay(static_cast<Uint32>(hold * 1000.0f + 0.5f));
      frameStart += SDL_GetPerformanceCounter() - from;
    }
  }
  if (closed) Log("the window was closed");
  if (auto r = window.RestorableRect()) RememberWindow(engine.Settings(), *r);
  engine.SendAppQuit();
  engine.Settings().Save();

  if (!opt.screenshotFile.empty()) {
    if (shot.empty())
      Log("no frame was rendered; '%s' not written", opt.screenshotFile.c_str());
    else if (WritePng(opt.screenshotFile, shotW, shotH, shot))
      Log("screenshot written to '%s' (%dx%d)", opt.screenshotFile.c_str(), shotW, shotH);
  }
  return 0;
}

#endif

}  // namespace fb
