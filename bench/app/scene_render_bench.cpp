// The busiest rendered frame the game shows: the arena round with its enemies topped up to 8
// or to 30, fighting a player their swords pass through, under the round's result panel,
// drawn offscreen at the phone's size by the software renderer when that is what the machine
// has. Each frame is timed with the GL finished, as the window loop's swap waits for it.
// Counters: the median frame, the share of frames over the 8.33 ms of 120 Hz, the most draw
// calls of a frame (all of it, and the cameras' alone).
// With the render scale at full size, and chosen automatically from the frame times as the
// window loop reports them (settled for three seconds first; the counter shows the scale).
// BM_BusiestFrameBesideFloor draws the same scene in a window of 1920x1080 or 3840x2160 at
// full size and at the automatic scale, by turns with the phone-sized frame at full size (the
// floor), and gives each median and 95th percentile and the automatic one over the floor.
// BM_LevelFrames draws Level 60 at 3840x2160, full size, with a swipe every eighth of a second,
// and gives the median frame, the 95th percentile and the slowest.
// BM_SlowMotionFrames draws a kill's slow motion at 3840x2160, full size: Level 1's trainee
// struck by forward swipes with a slow motion on every kill, and gives the median, the 95th
// percentile and the slowest of the frames from the kill to the end of the close-up.
// BM_SmoothEdgesCost draws the same frames with smooth edges on and off by turns, at full size
// and at half size, and gives the ratio of the two medians.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/bench_median.h"
#include "support/scene_fixture.h"
#include "camera/camera_controller.h"
#include "fighter/stickman_general_controller.h"
#include "game/game_controller.h"
#include "platform/core/random.h"
#include "platform/render/gl_surface.h"
#include "platform/render/render_module.h"
#include "platform/ui/gui_host.h"
#include "platform/ui/ui_module.h"
#include "spawning/arena_spawner.h"

namespace fb {
namespace {

// The median, 95th-percentile and slowest of a run's frame times (ms), and the stall ratio.
void ReportFrames(benchmark::State& state, const std::vector<double>& frames) {
  if (frames.empty()) return;
  const double median = bench::Median(frames), p95 = bench::Percentile(frames, 0.95);
  state.counters["frame_ms"] = median;
  state.counters["p95_ms"] = p95;
  state.counters["p95_ratio"] = median > 0 ? p95 / median : 0;
  state.counters["worst_ms"] = *std::max_element(frames.begin(), frames.end());
}


using SGC = StickmanGeneralController;
using Clock = std::chrono::steady_clock;
constexpr double BUDGET_MS = 1000.0 / 120.0;

struct BusyArena {
  explicit BusyArena(int enemies, glm::ivec2 screen = {test::SceneGame::SCREEN_W, test::SceneGame::SCREEN_H})
      : game(Options()), target(enemies) {
    game.engine.screenSize = screen;
    game.Swipe({270, 400}, {320, 700});
    spawner = game.Gc().LevelObject()->GetComponentInChildren<ArenaSpawner>();
    player = game.Gc().Player();
    for (const auto& e : game.engine.Entities())
      if (e->CompareTag(SGC::PLAYER_RAGDOLL_BONE_TAG)) e->SetTag("Untouchable");
    TopUp();
    // The result panel over the fight, as at the end of a round.
    GameController& gc = game.Gc();
    gc.engameCanvas->SetActive(true);
    gc.endgameResultPanel_IdleAndArena->SetActive(true);
    gc.endgameResultPanel_IdleAndArena->GetTransform().SetLocalScale(glm::vec3(1));
    for (int i = 0; i < 60; ++i) Frame();
  }
  static AppOptions Options() {
    AppOptions opt;
    opt.arena = true;
    opt.start = true;
    return opt;
  }
  int Alive() const {
    int n = 0;
    for (const auto& e : game.engine.Entities())
      if (auto* s = e->IsAlive() ? e->GetComponent<SGC>() : nullptr) n += !s->IsPlayer && !s->IsDead() && !s->IsForShowOnly;
    return n;
  }
  void TopUp() {
    Random& random = game.engine.GetRandom();
    for (int n = Alive(); n < target; ++n) {
      Entity* e = game.engine.Instantiate(spawner->characterPrefabs[static_cast<size_t>(n) % spawner->characterPrefabs.size()],
                                          {random.Range(-3.5f, 3.5f), ArenaSpawner::SPAWN_HEIGHT, random.Range(-6.0f, 8.0f)});
      auto* s = e->GetComponent<SGC>();
      s->Player = player;
      s->IsPlayer = false;
    }
  }
  double Frame() {
    const auto t0 = Clock::now();
    game.engine.Tick(test::SceneGame::FRAME);
    game.engine.GetModule<RenderModule>()->Finish();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }

  test::SceneGame game;
  int target;
  ArenaSpawner* spawner = nullptr;
  SGC* player = nullptr;
};

// A GL context of `size` pixels, or nothing with the benchmark skipped, saying why.
std::unique_ptr<GlSurface> SurfaceOrSkip(benchmark::State& state, glm::ivec2 size) {
  std::string err;
  auto surface = GlSurface::Create(size.x, size.y, &err);
  if (!surface) state.SkipWithError(("no OpenGL 3.3 context: " + err).c_str());
  return surface;
}

void BusiestFrames(benchmark::State& state, bool automatic) {
  const auto surface = SurfaceOrSkip(state, {test::SceneGame::SCREEN_W, test::SceneGame::SCREEN_H});
  if (!surface) return;
  BusyArena arena(static_cast<int>(state.range(0)));
  RenderModule& render = *arena.game.engine.GetModule<RenderModule>();
  render.SetRenderScale(automatic ? 0.0f : 1.0f);
  if (automatic)
    for (int i = 0; i < 360; ++i) render.ReportFrameTime(static_cast<float>(arena.Frame() / 1000.0));
  std::vector<double> frames;
  // The whole frame's draw calls: the cameras' and the UI's over them.
  const GuiHost& ui = arena.game.engine.GetModule<UiModule>()->Gui();
  int drawCalls = 0, sceneDrawCalls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    arena.TopUp();
    state.ResumeTiming();
    frames.push_back(arena.Frame());
    if (automatic) render.ReportFrameTime(static_cast<float>(frames.back() / 1000.0));
    drawCalls = std::max(drawCalls, render.Stats().drawCalls + ui.LastDrawCalls());
    sceneDrawCalls = std::max(sceneDrawCalls, render.Stats().drawCalls);
  }
  std::sort(frames.begin(), frames.end());
  const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > BUDGET_MS; });
  state.counters["frame_ms"] = frames[frames.size() / 2];
  state.counters["p95_ms"] = bench::Percentile(frames, 0.95);
  state.counters["over_8.3ms_pct"] = 100.0 * static_cast<double>(over) / static_cast<double>(frames.size());
  state.counters["draw_calls"] = drawCalls;
  state.counters["scene_draw_calls"] = sceneDrawCalls;
  state.counters["triangles"] = render.Stats().triangles;
  state.counters["enemies"] = arena.Alive();
  state.counters["render_scale"] = render.RenderScale();
}

// A surface and its arena at one window size and render scale (0: automatic, settled first).
struct SizedArena {
  SizedArena(int enemies, glm::ivec2 size, float scale, std::string* err)
      : surface(GlSurface::Create(size.x, size.y, err)) {
    if (!surface) return;
    arena = std::make_unique<BusyArena>(enemies, size);
    Render().SetRenderScale(scale);
    if (scale <= 0)
      for (int i = 0; i < 360; ++i) Frame();
  }
  RenderModule& Render() { return *arena->game.engine.GetModule<RenderModule>(); }
  double Frame() {
    surface->MakeCurrent();
    arena->TopUp();
    const double ms = arena->Frame();
    Render().ReportFrameTime(static_cast<float>(ms / 1000.0));
    return ms;
  }
  std::unique_ptr<GlSurface> surface;
  std::unique_ptr<BusyArena> arena;
};

void BusiestFrameBesideFloor(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  const glm::ivec2 size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  std::string err;
  SizedArena floor(enemies, {test::SceneGame::SCREEN_W, test::SceneGame::SCREEN_H}, 1.0f, &err);
  SizedArena full(enemies, size, 1.0f, &err);
  SizedArena automatic(enemies, size, 0.0f, &err);
  if (!floor.surface || !full.surface || !automatic.surface) {
    state.SkipWithError(("no OpenGL 3.3 context: " + err).c_str());
    return;
  }
  std::vector<double> floorMs, fullMs, autoMs;
  for (auto _ : state) {
    floorMs.push_back(floor.Frame());
    fullMs.push_back(full.Frame());
    autoMs.push_back(automatic.Frame());
  }
  const double base = bench::Median(floorMs);
  state.counters["floor_ms"] = base;
  state.counters["floor_p95_ms"] = bench::Percentile(floorMs, 0.95);
  state.counters["full_ms"] = bench::Median(fullMs);
  state.counters["full_p95_ms"] = bench::Percentile(fullMs, 0.95);
  state.counters["auto_ms"] = bench::Median(autoMs);
  state.counters["auto_p95_ms"] = bench::Percentile(autoMs, 0.95);
  state.counters["ratio"] = base > 0 ? bench::Median(autoMs) / base : 0;
  state.counters["full_ratio"] = base > 0 ? bench::Median(fullMs) / base : 0;
  state.counters["render_scale"] = automatic.Render().RenderScale();
  state.counters["smoothing"] = automatic.Render().Smoothing();
}

void LevelFrames(benchmark::State& state) {
  const glm::ivec2 size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  const auto surface = SurfaceOrSkip(state, size);
  if (!surface) return;
  AppOptions opt;
  opt.level = static_cast<int>(state.range(0));
  opt.start = true;
  test::SceneGame game(opt);
  game.engine.screenSize = size;
  RenderModule& render = *game.engine.GetModule<RenderModule>();
  render.SetRenderScale(1.0f);
  std::vector<double> frames;
  int n = 0;
  for (auto _ : state) {
    if (++n % 15 == 0) {
      state.PauseTiming();
      const float x = n % 30 ? 150.0f : 390.0f;
      game.Swipe({x, 500}, {540 - x, 800});
      state.ResumeTiming();
    }
    const auto t0 = Clock::now();
    game.engine.Tick(test::SceneGame::FRAME);
    render.Finish();
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  ReportFrames(state, frames);
}

void SlowMotionFrames(benchmark::State& state) {
  const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto surface = SurfaceOrSkip(state, size);
  if (!surface) return;
  AppOptions opt;
  opt.start = true;
  test::SceneGame game(opt, [](SettingsStore& s) { s.SetFloat(GameController::SLOMO_PROBABILITY_PREF_KEY, 1.0f); });
  game.engine.screenSize = size;
  RenderModule& render = *game.engine.GetModule<RenderModule>();
  render.SetRenderScale(1.0f);
  CameraController* rig = CameraController::OfMainCamera(game.engine);
  std::vector<double> frames;
  for (auto _ : state) {
    frames.clear();
    // The round drawn for a second, as it would be before anyone swings; of the approach to
    // the kill every eighth frame is drawn, which keeps what it shows (the overlay, the effects)
    // made and uploaded as in play, without the minutes that drawing all of it takes here.
    for (int i = 0; i < 120; ++i) game.engine.Tick(test::SceneGame::FRAME);
    int approach = 0;
    for (int i = 0; i < 12 && rig && !rig->IsSlomo(); ++i) {
      game.engine.renderFrame = false;
      game.Swipe({270, 600}, {270, 400});
      for (int f = 0; f < 95 && !rig->IsSlomo(); ++f) {
        game.engine.renderFrame = ++approach % 8 == 0;
        game.engine.Tick(test::SceneGame::FRAME);
      }
    }
    game.engine.renderFrame = true;
    if (!rig || !rig->IsSlomo()) {
      state.SkipWithError("no kill started a slow motion");
      return;
    }
    while (rig->IsSlomo() && frames.size() < 1000) {
      const auto t0 = Clock::now();
      game.engine.Tick(test::SceneGame::FRAME);
      render.Finish();
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  ReportFrames(state, frames);
  state.counters["slow_frames"] = static_cast<double>(frames.size());
}

// Frames with smooth edges on and off by turns at a fixed render scale (percent in range(1)).
void SmoothEdgesCost(benchmark::State& state) {
  const auto surface = SurfaceOrSkip(state, {test::SceneGame::SCREEN_W, test::SceneGame::SCREEN_H});
  if (!surface) return;
  BusyArena arena(static_cast<int>(state.range(0)));
  RenderModule& render = *arena.game.engine.GetModule<RenderModule>();
  render.SetRenderScale(static_cast<float>(state.range(1)) / 100.0f);
  std::vector<double> on, off;
  int samples = 0;
  for (auto _ : state) {
    state.PauseTiming();
    arena.TopUp();
    const bool smooth = on.size() <= off.size();
    render.SetAntiAliasing(smooth);
    state.ResumeTiming();
    (smooth ? on : off).push_back(arena.Frame());
    if (smooth) samples = render.Stats().filtered ? 1 : render.Stats().samples;
  }
  std::sort(on.begin(), on.end());
  std::sort(off.begin(), off.end());
  state.counters["on_ms"] = on[on.size() / 2];
  state.counters["off_ms"] = off[off.size() / 2];
  state.counters["ratio"] = on[on.size() / 2] / off[off.size() / 2];
  state.counters["samples"] = samples;  // 1: by the filter
}

void BM_BusiestFrameFullSize(benchmark::State& state) { BusiestFrames(state, false); }
void BM_BusiestFrameAutoScale(benchmark::State& state) { BusiestFrames(state, true); }
BENCHMARK(BM_BusiestFrameFullSize)->Arg(8)->Arg(30)->Iterations(360)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestFrameAutoScale)->Arg(8)->Arg(30)->Iterations(360)->Unit(benchmark::kMillisecond);
BENCHMARK(BusiestFrameBesideFloor)
    ->Name("BM_BusiestFrameBesideFloor")
    ->Args({30, 1920, 1080})
    ->Args({30, 3840, 2160})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LevelFrames)->Name("BM_LevelFrames")->Args({59, 3840, 2160})->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(SlowMotionFrames)->Name("BM_SlowMotionFrames")->Args({3840, 2160})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SmoothEdgesCost)->Name("BM_SmoothEdgesCost")->Args({8, 100})->Args({8, 50})->Iterations(360)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fb
