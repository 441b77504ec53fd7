// One physics step of the real arena (the arena level's floor, walls, scenery colliders and
// camera triggers, built by the game's own scene) with 1, 10 and 30 living fighters sliding
// about without turning, side by side with two floors: the independent one
// (bare_bullet_floor.h, Bullet alone stepping fighters of the same shapes on the same arena,
// no game code) and a plain Bullet copy of the bodies the world holds (bare_bullet_mirror.h).
// Every iteration steps all three once, so a machine busy with other work slows them alike;
// the counters are the medians of the step times (arena_us, bare_us, copy_us) and the ratios
// to the independent floor (ratio) and to the copy (copy_ratio).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "physics/bare_bullet_floor.h"
#include "physics/bare_bullet_mirror.h"
#include "support/bench_median.h"

#include "support/scene_fixture.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/entity.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "spawning/arena_spawner.h"

namespace fb {
namespace {

using SGC = StickmanGeneralController;
using Clock = std::chrono::steady_clock;
constexpr float STEP = 0.01f;

using bench::BareBulletFloor;
using bench::Median;

// The arena as the program builds it, with the player and `fighters - 1` enemies of the arena
// spawner's kinds at the floor's spots; their set-up runs in one frame, then only physics.
struct ArenaField {
  explicit ArenaField(int fighters) : game(Options()) {
    ArenaSpawner& spawner = *game.Gc().LevelObject()->GetComponentInChildren<ArenaSpawner>();
    SGC* player = game.Gc().Player();
    roots.push_back(player->GetRigidBody());
    player->GetEntity().GetTransform().SetPosition(Spot(0));
    for (int i = 1; i < fighters; ++i) {
      const glm::vec3 at = Spot(i);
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
  static glm::vec3 Spot(int i) {
    glm::vec3 at;
    BareBulletFloor::Spot(i, &at.x);
    return at;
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
  BareBulletMirror copy(*field.world);
  BareBulletFloor bare(fighters);
  using Us = std::chrono::duration<double, std::micro>;
  struct Times {
    double arena, bare, copy;
  };
  auto step = [&] {
    field.time += STEP;
    for (size_t i = 0; i < field.roots.size(); ++i) {
      const int n = static_cast<int>(i);
      glm::vec3 v(0, field.roots[i]->Velocity().y, 0);
      BareBulletFloor::Stir(n, field.time, v.x, v.z);
      field.roots[i]->SetVelocity(v);
      // A fighter that bumps into something is given a spin that its own physics-step hook
      // brakes; the bench runs no hooks, so the spin would last for ever and sweep the bones
      // round the root at every step. The floor's fighters slide without turning, and so do
      // these.
      field.roots[i]->SetAngularVelocity(glm::vec3(0));
      copy.SetVelocity(*field.roots[i], v);
      bare.SetVelocity(n, v.x, bare.VerticalVelocity(n), v.z);
    }
    const auto t0 = Clock::now();
    field.world->OnPhysicsStep(STEP);
    const auto t1 = Clock::now();
    bare.Step(STEP);
    const auto t2 = Clock::now();
    copy.Step(STEP);
    const auto t3 = Clock::now();
    return Times{Us(t1 - t0).count(), Us(t2 - t1).count(), Us(t3 - t2).count()};
  };
  // Settle on the floor first.
  for (int i = 0; i < 100; ++i) step();
  std::vector<double> ours, floor, copied;
  ours.reserve(1 << 16);
  floor.reserve(1 << 16);
  copied.reserve(1 << 16);
  for (auto _ : state) {
    const Times t = step();
    ours.push_back(t.arena);
    floor.push_back(t.bare);
    copied.push_back(t.copy);
  }
  const double arenaUs = Median(ours), bareUs = Median(floor), copyUs = Median(copied);
  state.counters["arena_us"] = arenaUs;
  state.counters["bare_us"] = bareUs;
  state.counters["copy_us"] = copyUs;
  state.counters["ratio"] = bareUs > 0 ? arenaUs / bareUs : 0;
  state.counters["copy_ratio"] = copyUs > 0 ? arenaUs / copyUs : 0;
  state.counters["pairs"] = static_cast<double>(field.world->TouchingPairCount());
  state.counters["bare_pairs"] = bare.PairCount();
  state.counters["bodies"] = copy.BodyCount();
  state.counters["bare_bodies"] = bare.BodyCount();
}
BENCHMARK(BM_ArenaStepBesideBareBullet)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fb
