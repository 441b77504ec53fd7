// One physics step of the real arena (the arena level's floor, walls, scenery colliders and
// camera triggers, built by the game's own scene) with 1, 10 and 30 living fighters sliding
// about, side by side with bare Bullet stepping copies of the same bodies. Every iteration
// steps both once, so a machine busy with other work slows both alike; the counters are the
// medians of the two step times and their ratio.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/bench_median.h"

#include "support/scene_fixture.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/entity.h"
#include "platform/physics/bare_bullet_mirror.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "spawning/arena_spawner.h"

namespace fb {
namespace {

using SGC = StickmanGeneralController;
using Clock = std::chrono::steady_clock;
constexpr float STEP = 0.01f;

using bench::Median;

// The arena as the program builds it, with the player and `fighters - 1` enemies of the arena
// spawner's kinds on a grid over the floor; their set-up runs in one frame, then only physics.
struct ArenaField {
  explicit ArenaField(int fighters) : game(Options()) {
    ArenaSpawner& spawner = *game.Gc().LevelObject()->GetComponentInChildren<ArenaSpawner>();
    SGC* player = game.Gc().Player();
    roots.push_back(player->GetRigidBody());
    for (int i = 1; i < fighters; ++i) {
      // Six columns across, rows along the arena, leaving the player's spot at the origin free.
      const int slot = i + (i >= 15 ? 1 : 0);
      const glm::vec3 at(-3.0f + 1.2f * static_cast<float>(slot % 6), ArenaSpawner::SPAWN_HEIGHT,
                         -7.5f + 2.6f * static_cast<float>(slot / 6));
      Entity* e = game.engine.Instantiate(spawner.characterPrefabs[static_cast<size_t>(i) % spawner.characterPrefabs.size()], at);
      auto* s = e->GetComponent<SGC>();
      s->IsPlayer = false;
      s->Player = player;
      enemies.push_back(s);
    }
    game.Frames(1);
    for (SGC* s : enemies) roots.push_back(s->GetRigidBody());
    world = &PhysicsWorld::Of(game.engine);
    // The world builds what the scene made at its first step; the copies are taken after it.
    world->OnPhysicsStep(STEP);
  }
  static AppOptions Options() {
    AppOptions opt;
    opt.arena = true;
    return opt;
  }
  // Every fighter slides on a circle of its own, as lunges and braking keep them moving.
  glm::vec3 Velocity(size_t i) const {
    const float a = 2.0f * time + 0.7f * static_cast<float>(i);
    return {1.8f * std::cos(a), 0.0f, 1.8f * std::sin(a)};
  }

  test::SceneGame game;
  std::vector<SGC*> enemies;
  std::vector<RigidBody*> roots;
  PhysicsWorld* world = nullptr;
  float time = 0;
};

void BM_ArenaStepBesideBareBullet(benchmark::State& state) {
  const int fighters = static_cast<int>(state.range(0));
  ArenaField field(fighters);
  BareBulletMirror bare(*field.world);
  auto step = [&] {
    field.time += STEP;
    for (size_t i = 0; i < field.roots.size(); ++i) {
      const glm::vec3 v = field.Velocity(i) + glm::vec3(0, field.roots[i]->Velocity().y, 0);
      field.roots[i]->SetVelocity(v);
      bare.SetVelocity(*field.roots[i], v);
    }
    const auto t0 = Clock::now();
    field.world->OnPhysicsStep(STEP);
    const auto t1 = Clock::now();
    bare.Step(STEP);
    const auto t2 = Clock::now();
    return std::pair{std::chrono::duration<double, std::micro>(t1 - t0).count(),
                     std::chrono::duration<double, std::micro>(t2 - t1).count()};
  };
  // Settle on the floor first.
  for (int i = 0; i < 100; ++i) step();
  std::vector<double> ours, floor;
  ours.reserve(1 << 16);
  floor.reserve(1 << 16);
  for (auto _ : state) {
    auto [a, b] = step();
    ours.push_back(a);
    floor.push_back(b);
  }
  const double arenaUs = Median(ours), bareUs = Median(floor);
  state.counters["arena_us"] = arenaUs;
  state.counters["bare_us"] = bareUs;
  state.counters["ratio"] = bareUs > 0 ? arenaUs / bareUs : 0;
  state.counters["pairs"] = static_cast<double>(field.world->TouchingPairCount());
  state.counters["bare_pairs"] = bare.PairCount();
  state.counters["bodies"] = bare.BodyCount();
}
BENCHMARK(BM_ArenaStepBesideBareBullet)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fb
