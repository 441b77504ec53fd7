// One frame of a fight, headless: a player in a ring of enemies that decide, prepare, slash,
// lunge, clash and kill on the real templates and physics (no renderer). Each iteration is
// one 1/60 s frame at the physics step of 0.01 s; when the player falls the arena is built
// anew outside the timing, so every timed frame is a frame of a live fight.
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "world/stickman_templates.h"
#include "fighter/layer_setup.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/math_util.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "quiet_fighter_services.h"

namespace fb {
namespace {

using S = StickmanGeneralController;

struct Fight {
  explicit Fight(int enemies) : engine(Config()) {
    InstallQuietRound(engine);
    PhysicsWorld::Install(engine, MakeGameLayerMatrix());
    auto box = [&](const char* tag, glm::vec3 at, glm::vec3 size) {
      Entity* e = engine.CreateEntity(tag);
      e->SetTag(tag);
      e->GetTransform().SetPosition(at);
      e->AddComponent<BoxCollider>(size);
    };
    box(S::FLOOR_TAG, {0, 0.1f, 0}, {24, 1, 24});
    box(S::WALL_TAG, {0, 1.5f, 12}, {24, 3, 0.5f});
    box(S::WALL_TAG, {0, 1.5f, -12}, {24, 3, 0.5f});
    box(S::WALL_TAG, {12, 1.5f, 0}, {0.5f, 3, 24});
    box(S::WALL_TAG, {-12, 1.5f, 0}, {0.5f, 3, 24});
    Entity* p = engine.Instantiate(PlayerCharacterTemplate(0), {0, 0.6f, 0});
    player = p->GetComponent<S>();
    player->IsPlayer = true;
    const EnemyKind kinds[] = {EnemyKind::Charger, EnemyKind::Duelist, EnemyKind::Brawler};
    for (int i = 0; i < enemies; ++i) {
      // Two rings, every enemy facing the player.
      const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(enemies);
      const float radius = i % 2 ? 4.0f : 6.5f;
      const glm::vec3 at(radius * std::sin(glm::radians(angle)), 0.6f, radius * std::cos(glm::radians(angle)));
      Entity* e = engine.Instantiate(EnemyTemplate(kinds[i % 3]), at, EulerToQuat({0, angle + 180.0f, 0}));
      S* s = e->GetComponent<S>();
      s->IsPlayer = false;
      s->Player = player;
    }
    // Set-up and the first decisions happen outside the timing.
    engine.Tick(kFrame);
  }
  static EngineConfig Config() {
    EngineConfig c;
    c.seed = 11;
    c.fixedDeltaTime = 0.01f;
    return c;
  }
  static constexpr float kFrame = 1.0f / 60.0f;
  Engine engine;
  S* player = nullptr;
};

void BM_FightFrame(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  auto fight = std::make_unique<Fight>(enemies);
  int rebuilds = 0;
  for (auto _ : state) {
    fight->engine.Tick(Fight::kFrame);
    if (fight->player->IsDead()) {
      state.PauseTiming();
      fight = std::make_unique<Fight>(enemies);
      ++rebuilds;
      state.ResumeTiming();
    }
  }
  // Time per stickman and frame: the frame's time divided among the player and its enemies.
  state.counters["per_stickman"] =
      benchmark::Counter(static_cast<double>(enemies + 1), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["player_deaths"] = rebuilds;
}
BENCHMARK(BM_FightFrame)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fb
