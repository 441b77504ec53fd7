// The spawn grid's band search, and frames of the idle and arena rounds at their busiest on
// the real scene: forty snowballs in play under a player who keeps slashing them, thirty
// enemies fighting a player who cannot die once the arrival interval is down to a second, and
// crowds of 10, 100 and 1,000 enemies timed side by side for the cost of one enemy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "fighter/stickman_general_controller.h"
#include "platform/core/entity.h"
#include "platform/core/random.h"
#include "spawning/arena_spawner.h"
#include "spawning/idle_spawner.h"
#include "spawning/snowball_controller.h"
#include "spawning/spawn_grid.h"
#include "support/bench_median.h"
#include "support/scene_fixture.h"

namespace fb {
namespace {

using SGC = StickmanGeneralController;

// An attempt of the arena spawner: eight bands and `listed` stickmen spread evenly over all
// of them but the last, so a search tries several bands before it finds the free one.
void BM_BandSearch(benchmark::State& state) {
  const std::vector<SpawnFloatRange> grid = BuildVerticalGrid(-8, 7, 2);
  Random random(11);
  std::vector<float> occupied;
  const auto listed = static_cast<int>(state.range(0));
  for (int i = 0; i < listed; ++i)
    occupied.push_back(listed == 1 ? -8.0f : -8.0f + 13.9f * static_cast<float>(i) / static_cast<float>(listed - 1));
  std::vector<SpawnFloatRange> scratch;
  int found = 0;
  for (auto _ : state) {
    bool success = false;
    glm::vec3 p = FindFreeBandPoint(grid, occupied, -3, 3, 0.6f, random, scratch, success);
    benchmark::DoNotOptimize(p);
    found += success;
  }
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BandSearch)->Arg(1)->Arg(4)->Arg(30)->Unit(benchmark::kNanosecond);

AppOptions Mode(bool idle) {
  AppOptions opt;
  opt.idle = idle;
  opt.arena = !idle;
  opt.start = true;
  return opt;
}

// A swipe every half second, turning through eight directions, so the player keeps cutting.
void ScriptedSwipes(test::SceneGame& g, int frame) {
  static const glm::vec2 directions[] = {{0, -200}, {200, 0},    {0, 200},     {-200, 0},
                                         {150, -150}, {-150, 150}, {150, 150}, {-150, -150}};
  const glm::vec2 from{270, 600};
  Input& input = g.engine.GetInput();
  switch (frame % 60) {
    case 0: input.QueuePointerDown(from); break;
    case 2: input.QueuePointerMove(from + directions[(frame / 60) % 8]); break;
    case 4: input.QueuePointerUp(from + directions[(frame / 60) % 8]); break;
    default: break;
  }
}

// Times one frame per iteration; the top-up and the scripted input stay outside the timing.
template <class TopUp>
void TimeFrames(benchmark::State& state, test::SceneGame& g, TopUp&& topUp) {
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    topUp();
    ScriptedSwipes(g, frame++);
    state.ResumeTiming();
    g.engine.Tick(test::SceneGame::FRAME);
  }
}

int CountSnowballs(Engine& engine) {
  int n = 0;
  for (const auto& e : engine.Entities()) n += e->IsAlive() && e->GetComponent<SnowballController>() != nullptr;
  return n;
}

void BM_IdleFrame40Snowballs(benchmark::State& state) {
  test::SceneGame g(Mode(true));
  g.Swipe({270, 400}, {320, 700});
  IdleSpawner& spawner = *g.Gc().LevelObject()->GetComponentInChildren<IdleSpawner>();
  Random& random = g.engine.GetRandom();
  auto topUp = [&] {
    for (int n = CountSnowballs(g.engine); n < 40; ++n)
      g.engine.Instantiate(spawner.snowballPrefab,
                           {random.Range(-3.5f, 3.5f), random.Range(1.2f, 6.0f), random.Range(-4.0f, 6.0f)},
                           glm::quat(1, 0, 0, 0));
  };
  topUp();
  g.Seconds(2);  // let them land and spread
  TimeFrames(state, g, topUp);
  state.counters["snowballs"] = CountSnowballs(g.engine);
}
BENCHMARK(BM_IdleFrame40Snowballs)->Unit(benchmark::kMicrosecond);

void BM_ArenaFrame30Enemies(benchmark::State& state) {
  test::SceneGame g(Mode(false));
  g.Swipe({270, 400}, {320, 700});
  ArenaSpawner& spawner = *g.Gc().LevelObject()->GetComponentInChildren<ArenaSpawner>();
  SGC* player = g.Gc().Player();
  // The enemies' sword passes through the player, so the fight never ends.
  for (const auto& e : g.engine.Entities())
    if (e->CompareTag(SGC::PLAYER_RAGDOLL_BONE_TAG)) e->SetTag("Untouchable");
  // The real schedule down to one second, with the enemies it brings; coarse frames.
  while (spawner.SpawnInterval() > 1.0f) g.engine.Tick(1.0f / 30.0f);
  auto alive = [&] {
    int n = 0;
    for (const auto& e : g.engine.Entities())
      if (auto* s = e->IsAlive() ? e->GetComponent<SGC>() : nullptr) n += !s->IsPlayer && !s->IsDead();
    return n;
  };
  Random& random = g.engine.GetRandom();
  auto topUp = [&] {
    for (int n = alive(); n < 30; ++n) {
      Entity* e = g.engine.Instantiate(
          spawner.characterPrefabs[static_cast<size_t>(n) % spawner.characterPrefabs.size()],
          {random.Range(-3.5f, 3.5f), ArenaSpawner::SPAWN_HEIGHT, random.Range(-8.0f, 8.0f)}, glm::quat(1, 0, 0, 0));
      auto* s = e->GetComponent<SGC>();
      s->Player = player;
      s->IsPlayer = false;
    }
  };
  TimeFrames(state, g, topUp);
  state.counters["enemies"] = alive();
  state.counters["interval"] = spawner.SpawnInterval();
}
BENCHMARK(BM_ArenaFrame30Enemies)->Unit(benchmark::kMicrosecond);

// A crowd: the arena round with `enemies` enemies standing on a grid over the snowfield
// around the lane (1.5 m apart, far more than any round brings in), all heading for the
// player, who cannot be hurt.
struct Crowd {
  explicit Crowd(int enemies) : enemies(enemies), g(Mode(false)) {
    g.Swipe({270, 400}, {320, 700});
    ArenaSpawner& spawner = *g.Gc().LevelObject()->GetComponentInChildren<ArenaSpawner>();
    spawner.SetEnabled(false);
    SGC* player = g.Gc().Player();
    for (const auto& e : g.engine.Entities())
      if (e->CompareTag(SGC::PLAYER_RAGDOLL_BONE_TAG)) e->SetTag("Untouchable");
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(enemies))));
    for (int i = 0; i < enemies; ++i) {
      const glm::vec3 at(-0.75f * static_cast<float>(side) + 1.5f * static_cast<float>(i % side), -1.9f,
                         12.0f + 1.5f * static_cast<float>(i / side));
      Entity* e = g.engine.Instantiate(spawner.characterPrefabs[static_cast<size_t>(i) % spawner.characterPrefabs.size()],
                                       at, glm::quat(1, 0, 0, 0));
      auto* s = e->GetComponent<SGC>();
      s->Player = player;
      s->IsPlayer = false;
    }
    g.Frames(10);
    us.reserve(1 << 12);
  }
  // Times the next `frames` frames, in the CPU time of this thread: on a shared machine the
  // wall clock would count the time the thread waits for a core as well.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      const double t0 = ThreadUs();
      g.engine.Tick(test::SceneGame::FRAME);
      us.push_back(ThreadUs() - t0);
    }
  }
  static double ThreadUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
  }
  // Of the mean frame, which counts the rare dear frames (those with a physics step) too.
  double PerEnemyUs() const {
    double sum = 0;
    for (double u : us) sum += u;
    return us.empty() ? 0 : sum / static_cast<double>(us.size()) / enemies;
  }

  int enemies;
  test::SceneGame g;
  std::vector<double> us;
};

// 10, 100 and 1,000 enemies side by side in one run: the three rounds take turns, a block of
// frames each, so every crowd is timed over the same stretch of its round (the same seconds
// after the enemies were placed) and under the same load; three such runs, each on fresh
// rounds, and the median of each crowd's three. The per-enemy cost at 1,000 over that at 10
// (ratio) stays near 1 while the frame is linear in the crowd.
void BM_ArenaCrowd(benchmark::State& state) {
  constexpr int RUNS = 3, BLOCKS = 8, BLOCK_FRAMES = 45;  // three seconds of each round
  constexpr int SIZES[] = {10, 100, 1000};
  for (auto _ : state) {
    std::vector<double> perEnemy[3], frames1000;
    for (int run = 0; run < RUNS; ++run) {
      Crowd crowds[] = {Crowd(SIZES[0]), Crowd(SIZES[1]), Crowd(SIZES[2])};
      for (int block = 0; block < BLOCKS; ++block)
        for (int k = 0; k < 3; ++k) crowds[(block + k + run) % 3].Run(BLOCK_FRAMES);
      for (int k = 0; k < 3; ++k) perEnemy[k].push_back(crowds[k].PerEnemyUs());
      frames1000.insert(frames1000.end(), crowds[2].us.begin(), crowds[2].us.end());
    }
    double median[3];
    for (int k = 0; k < 3; ++k) {
      median[k] = bench::Median(perEnemy[k]);
      state.counters["per_enemy_us_" + std::to_string(SIZES[k])] = median[k];
    }
    state.counters["ratio"] = median[0] > 0 ? median[2] / median[0] : 0;
    state.counters["frame_us_1000"] = bench::Median(frames1000);
    state.counters["p95_us_1000"] = bench::Percentile(frames1000, 0.95);
  }
}
BENCHMARK(BM_ArenaCrowd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fb
