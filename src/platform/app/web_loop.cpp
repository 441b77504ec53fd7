// The windowed run loop of the web build. A browser must not be blocked: the page runs one
// frame per animation frame (emscripten_set_main_loop), and RunWindowed never returns to its
// caller, whose stack stays alive under the loop. The frame itself is the desktop loop's:
// events, scripted input, engine.Tick with the time since the last animation frame, swap.
// The browser paces the frames, so there is no sleeping and no swap interval.
// The browser draws a frame's GL commands in a process of its own after the frame's calls
// return, so the frame's own work says nothing of the drawing, which is most of its cost (the
// game's own work takes a millisecond or two here). Each frame therefore waits for its drawing,
// as the desktop's swap does on a software renderer, and that whole time is what the automatic
// render scale weighs. This gives up overlapping one frame's work with the drawing of the frame
// before, for a render scale that sees what its frames cost.
#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>

#include "platform/app/app_options.h"
#include "platform/app/browser_page.h"
#include "platform/app/window_loop.h"
#include "platform/core/engine.h"
#include "platform/core/input_script.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/gl_api.h"
#include "platform/render/render_module.h"
#include "platform/ui/ui_module.h"
#include "platform/store/settings_store.h"
#include "platform/window/window_module.h"

namespace fb {

namespace {

struct WebRun {
  Engine* engine = nullptr;
  const AppOptions* opt = nullptr;
  ScriptPlayer* player = nullptr;
  WindowModule* window = nullptr;
  RenderModule* render = nullptr;
  uint64_t frameStart = 0;
  int64_t frame = 0;
  float scriptDt = -1;
};

// The longest frame time a step passes on: a tab brought back after minutes must not move the
// game by minutes in one tick (the browser stops animation frames while a tab is hidden).
constexpr float MAX_STEP_SECONDS = 0.25f;

// Waits until the browser has drawn every GL command so far. WebGL's glFinish does not wait;
// reading a pixel back does.
void WaitForDrawing() {
  static uint8_t pixel[4];
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

double SecondsSince(uint64_t from) {
  return static_cast<double>(SDL_GetPerformanceCounter() - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void Finish(WebRun& run) {
  emscripten_cancel_main_loop();
  Engine& engine = *run.engine;
  engine.SendAppQuit();
  engine.Settings().Save();
  FlushBrowserStorage();
  Log("the game has ended");
  EM_ASM({ if (Module.fbGameEnded) Module.fbGameEnded(); });
}

void Step(void* arg) {
  WebRun& run = *static_cast<WebRun*>(arg);
  Engine& engine = *run.engine;
  const AppOptions& opt = *run.opt;
  if (opt.frames && run.frame >= *opt.frames) return Finish(run);

  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t now = SDL_GetPerformanceCounter();
  float dt = run.frame == 0 ? 1.0f / 60.0f
                            : static_cast<float>(static_cast<double>(now - run.frameStart) / static_cast<double>(freq));
  if (dt > MAX_STEP_SECONDS) dt = MAX_STEP_SECONDS;
  run.frameStart = now;

  run.window->forwardInput = !(run.player && run.frame <= run.player->LastFrame());
  if (!run.window->PumpEvents()) return Finish(run);
  if (run.player) {
    float s = run.player->Apply(run.frame, engine.GetInput(), run.scriptDt);
    if (s >= 0) run.scriptDt = dt = s;
  }
  engine.renderFrame = true;
  engine.Tick(dt);
  WaitForDrawing();
  // The frame's work with its drawing: what the automatic render scale weighs, and what the
  // page's frame-time record keeps.
  const float work = static_cast<float>(SecondsSince(run.frameStart));
  run.render->ReportFrameTime(work);
  NoteFrame(run.frame, work);
  if (run.frame == 0) ReportFirstFrame(opt);
  ++run.frame;
  if (engine.GetInput().GetKeyDown(Key::Quit)) engine.RequestQuit();
  if (engine.QuitRequested()) Finish(run);
}

// The run the page's calls below look into (set once the loop starts).
WebRun* g_run = nullptr;

// CSS pixels per drawable pixel, across and up.
glm::vec2 PagePointsPerPixel() {
  const glm::vec2 points = g_run->window->WindowSize(), pixels = g_run->window->DrawableSize();
  return {pixels.x > 0 ? points.x / pixels.x : 1.0f, pixels.y > 0 ? points.y / pixels.y : 1.0f};
}

// Screen pixels (y up from the bottom) to the page's CSS pixels (y down from the top).
glm::vec2 ToPagePixels(glm::vec2 px) {
  const glm::vec2 points = PagePointsPerPixel();
  return {px.x * points.x, (static_cast<float>(g_run->window->DrawableSize().y) - px.y) * points.y};
}

}  // namespace

// What the page may ask the running game, for its tests and tools: where things are, so that a
// test can touch a button or aim a swipe the way a player looks at the screen. Each answer is
// written to a buffer of the program's own and stays valid until the next call.
extern "C" {

// The rectangle of the active UI element named `name` in the page's CSS pixels (origin at the
// top left): left, top, width, height. Null when no such element is active on a canvas.
EMSCRIPTEN_KEEPALIVE const float* fb_page_ui_rect(const char* name) {
  static float out[4];
  if (!g_run || !name) return nullptr;
  Engine& engine = *g_run->engine;
  Entity* e = engine.Find(name);
  UiModule* ui = engine.GetModule<UiModule>();
  UiRect r;
  if (!e || !ui || !ui->ScreenRect(*e, &r)) return nullptr;
  const glm::vec2 topLeft = ToPagePixels({r.min.x, r.max.y}), bottomRight = ToPagePixels({r.max.x, r.min.y});
  out[0] = topLeft.x;
  out[1] = topLeft.y;
  out[2] = bottomRight.x - topLeft.x;
  out[3] = bottomRight.y - topLeft.y;
  return out;
}

// Where the active entities tagged `tag` are in the world and which way they face: the count,
// then for each of them (at most 32) the position x, y, z (metres) and the rotation as a
// quaternion x, y, z, w. A test aims its swipes from these as the game's own players do.
EMSCRIPTEN_KEEPALIVE const float* fb_page_tagged_poses(const char* tag) {
  constexpr int MAX_POSES = 32, FLOATS = 7;
  static float out[1 + FLOATS * MAX_POSES];
  out[0] = 0;
  if (!g_run || !tag) return out;
  int n = 0;
  for (Entity* e : g_run->engine->FindAllWithTag(tag)) {
    if (n == MAX_POSES) break;
    glm::vec3 p;
    glm::quat q;
    e->GetTransform().GetPositionAndRotation(&p, &q);
    float* o = out + 1 + FLOATS * n++;
    o[0] = p.x, o[1] = p.y, o[2] = p.z;
    o[3] = q.x, o[4] = q.y, o[5] = q.z, o[6] = q.w;
  }
  out[0] = static_cast<float>(n);
  return out;
}

}  // extern "C"

int RunWindowed(Engine& engine, const AppOptions& opt, ScriptPlayer* player) {
  if (!OpenGameWindow(engine, opt)) return 1;
  static WebRun run;
  run.engine = &engine;
  run.opt = &opt;
  run.player = player;
  run.window = &WindowModule::Install(engine);
  run.render = &RenderModule::Install(engine);
  run.frameStart = SDL_GetPerformanceCounter();
  g_run = &run;
  // 0 frames a second: the browser's animation frames. `true`: this call does not return, so
  // everything the caller holds on its stack lives on under the loop.
  emscripten_set_main_loop_arg(Step, &run, 0, true);
  return 0;
}

}  // namespace fb
#endif
