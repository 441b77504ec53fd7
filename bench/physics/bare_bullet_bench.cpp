// The independent floor alone: Bullet stepping 1, 10 and 30 living fighters on the arena
// (bare_bullet_floor.h), and a whole run of 10 fighters over 10,000 steps of 0.01 s, the
// physics of a long headless arena round without the game. The figures are medians of single
// steps (step_us) or the time of whole runs (run_ms); compare them only with figures measured
// in the same run (bench_arena_physics does so step by step).
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "physics/bare_bullet_floor.h"
#include "support/bench_median.h"

namespace fb::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float STEP = 0.01f;

// One step of the floor with every fighter stirred.
void StirAndStep(BareBulletFloor& floor, float& time) {
  time += STEP;
  for (int i = 0; i < floor.FighterCount(); ++i) {
    float vx, vz;
    BareBulletFloor::Stir(i, time, vx, vz);
    floor.SetVelocity(i, vx, floor.VerticalVelocity(i), vz);
  }
  floor.Step(STEP);
}

void BM_BareBulletStep(benchmark::State& state) {
  BareBulletFloor floor(static_cast<int>(state.range(0)));
  float time = 0;
  for (int i = 0; i < 100; ++i) StirAndStep(floor, time);
  std::vector<double> us;
  us.reserve(1 << 16);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    StirAndStep(floor, time);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  state.counters["step_us"] = Median(us);
  state.counters["bodies"] = floor.BodyCount();
  state.counters["pairs"] = floor.PairCount();
}
BENCHMARK(BM_BareBulletStep)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_BareBulletRun(benchmark::State& state) {
  const int fighters = static_cast<int>(state.range(0)), steps = static_cast<int>(state.range(1));
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    BareBulletFloor floor(fighters);
    float time = 0;
    for (int i = 0; i < steps; ++i) StirAndStep(floor, time);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.counters["run_ms"] = Median(ms);
}
BENCHMARK(BM_BareBulletRun)->Args({10, 10000})->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fb::bench
