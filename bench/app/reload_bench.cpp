// Scene reload as a player meets it: level 1 won with one swipe, the result panel up, CLAIM
// pressed; timed from the claim to the end of the fresh scene's first frame, headless and
// rendered offscreen at the phone's size (the GL finished inside every frame, so the software
// renderer's work counts). The slowest frame of the second after the reload is a counter too.
// Beside them the floor: an ordinary frame of the same round (frame_ms), the reload's time over
// two such frames (reload_ratio, reload_excess_ms) and the slowest frame after the reload over
// the slowest while the panel scales in (worst_after_ratio).
// The reload's time is split into what the game's thread spent on the CPU (reload_cpu_ms) and
// what it spent waiting (reload_wait_ms); of the wait, reload_disk_ms is the save's sync
// waiting for the disk to make it durable, the rest the machine's other work (rendered, the
// software renderer's threads too). Playing each
// round to its panel stays outside the timing.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include <benchmark/benchmark.h>

#include "support/bench_median.h"

#include "support/scene_fixture.h"
#include "game/game_controller.h"
#include "platform/render/gl_surface.h"
#include "platform/render/render_module.h"
#include "platform/store/settings_store.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/gui_host.h"
#include "platform/ui/ui_module.h"

namespace fb {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

using bench::Median;

// CPU time of the calling thread (ms).
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

AppOptions LevelOne() {
  AppOptions opt;
  opt.level = 0;
  opt.start = true;
  return opt;
}

// A frame as the window loop runs it: the engine's frame, then the GL done with it.
void Frame(test::SceneGame& g) {
  g.engine.Tick(test::SceneGame::FRAME);
  if (auto* render = g.engine.GetModule<RenderModule>()) render->Finish();
}

// Plays the started level 1 until its result panel is up (one downward swipe kills the
// dummy), or gives up after eight seconds and claims anyway. Returns the slowest frame while
// the panel scales in, and adds each of those frames' times to `frames`.
double PlayToThePanel(test::SceneGame& g, std::vector<double>& frames) {
  for (int i = 0; i < 30; ++i) Frame(g);
  Input& in = g.engine.GetInput();
  in.QueuePointerDown({270, 600});
  Frame(g);
  Frame(g);
  in.QueuePointerMove({270, 400});
  Frame(g);
  Frame(g);
  in.QueuePointerUp({270, 400});
  for (int i = 0; i < 960; ++i) {
    Frame(g);
    GameController& gc = g.Gc();
    if (gc.engameCanvas && gc.engameCanvas->ActiveSelf() && gc.CurrentGameState == GameController::GameState::End) break;
  }
  // The panel scales in over these frames.
  double worst = 0;
  for (int i = 0; i < 60; ++i) {
    const auto f0 = Clock::now();
    Frame(g);
    frames.push_back(Ms(f0, Clock::now()));
    worst = std::max(worst, frames.back());
  }
  return worst;
}

void RunReloads(benchmark::State& state, bool rendered) {
  std::unique_ptr<GlSurface> surface;
  if (rendered) {
    std::string err;
    surface = GlSurface::Create(test::SceneGame::SCREEN_W, test::SceneGame::SCREEN_H, &err);
    if (!surface) {
      state.SkipWithError(("no OpenGL 3.3 context: " + err).c_str());
      return;
    }
  }
  test::SceneGame g(LevelOne());
  const FontCache& fonts = UiModule::Install(g.engine)->Gui().Fonts();
  const int buildsAtStart = fonts.BuildCount();
  std::vector<double> reloads, cpu, disk, worstAfter, worstPanel, panelFrames;
  for (auto _ : state) {
    state.PauseTiming();
    worstPanel.push_back(PlayToThePanel(g, panelFrames));
    state.ResumeTiming();
    const SettingsStore::SyncTime s0 = g.engine.Settings().SyncTimeSpent();
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    g.Gc().OnClaimButtonClicked();
    Frame(g);  // the claim's frame, which ends with the reload
    Frame(g);  // the fresh scene's first frame
    const double c1 = ThreadCpuMs();
    const auto t1 = Clock::now();
    const SettingsStore::SyncTime s1 = g.engine.Settings().SyncTimeSpent();
    state.PauseTiming();
    reloads.push_back(Ms(t0, t1));
    cpu.push_back(c1 - c0);
    disk.push_back(std::max(0.0, (s1.wallMs - s0.wallMs) - (s1.cpuMs - s0.cpuMs)));
    double worst = 0;
    for (int i = 0; i < 120; ++i) {  // one second
      const auto f0 = Clock::now();
      Frame(g);
      worst = std::max(worst, Ms(f0, Clock::now()));
    }
    worstAfter.push_back(worst);
    // The next round, started as the program starts one from its command line.
    g.setup.afterStart(g.engine, LevelOne());
    state.ResumeTiming();
  }
  state.counters["reload_ms"] = Median(reloads);
  state.counters["reload_cpu_ms"] = Median(cpu);
  std::vector<double> waits;
  for (size_t i = 0; i < reloads.size(); ++i) waits.push_back(std::max(0.0, reloads[i] - cpu[i]));
  state.counters["reload_wait_ms"] = Median(waits);
  state.counters["reload_disk_ms"] = Median(disk);
  state.counters["worst_frame_after_ms"] = Median(worstAfter);
  state.counters["worst_panel_frame_ms"] = Median(worstPanel);
  // The floor: an ordinary frame of the same scene, measured in the same iterations (the panel
  // frames before each claim). The reload spans two frames, the claim's and the fresh scene's
  // first, so what it adds is its time less two ordinary frames.
  const double frame = Median(panelFrames);
  state.counters["frame_ms"] = frame;
  state.counters["reload_excess_ms"] = Median(reloads) - 2 * frame;
  state.counters["reload_ratio"] = frame > 0 ? Median(reloads) / (2 * frame) : 0;
  state.counters["worst_after_ratio"] = Median(worstPanel) > 0 ? Median(worstAfter) / Median(worstPanel) : 0;
  // Font atlas builds after the first frame of the first scene: each one is a frame's hitch.
  state.counters["atlas_builds"] = fonts.BuildCount() - buildsAtStart;
}

void BM_ReloadHeadless(benchmark::State& state) { RunReloads(state, false); }
void BM_ReloadRendered(benchmark::State& state) { RunReloads(state, true); }
BENCHMARK(BM_ReloadHeadless)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadRendered)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fb
