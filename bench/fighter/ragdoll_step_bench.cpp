// One physics step (0.01 s) with N killed stickmen on the real templates: while they fall and
// tumble, and once they lie still on the floor, against the same N standing alive (kinematic
// bones following the pose). The difference is what a ragdoll costs the world.
#include <memory>
#include <vector>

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
#include "platform/physics/rigid_body.h"

namespace fb {
namespace {

using S = StickmanGeneralController;
constexpr float STEP = 0.01f;

enum class Phase { Alive, Falling, Lying };

struct Field {
  Field(int count, Phase phase) : engine(Config()) {
    InstallQuietRound(engine, /*swipeAids=*/false);
    world = &PhysicsWorld::Install(engine, MakeGameLayerMatrix());
    Entity* floor = engine.CreateEntity("Floor");
    floor->SetTag(S::FLOOR_TAG);
    floor->GetTransform().SetPosition({0, 0.1f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(40, 1, 40));
    for (int i = 0; i < count; ++i) {
      const glm::vec3 at(-9.0f + 3.0f * static_cast<float>(i % 7), 0.6f, -9.0f + 3.0f * static_cast<float>(i / 7));
      S* s = engine.Instantiate(EnemyTemplate(EnemyKind::StillDummy), at, EulerToQuat({0, 40.0f * i, 0}))->GetComponent<S>();
      s->IsPlayer = false;
      stickmen.push_back(s);
    }
    engine.Tick(STEP);
    if (phase == Phase::Alive) return;
    // Limp without the death routine, so their colliders stay on however long this runs.
    for (S* s : stickmen) {
      s->GetRigidBody()->SetVelocity({0.5f, 0, 0.8f});
      s->SetRagdoll(true);
    }
    if (phase == Phase::Lying)
      for (int i = 0; i < 400; ++i) world->OnPhysicsStep(STEP);
  }
  static EngineConfig Config() {
    EngineConfig c;
    c.seed = 5;
    c.fixedDeltaTime = STEP;
    return c;
  }
  Engine engine;
  PhysicsWorld* world = nullptr;
  std::vector<S*> stickmen;
};

void Run(benchmark::State& state, Phase phase) {
  const int count = static_cast<int>(state.range(0));
  auto field = std::make_unique<Field>(count, phase);
  int steps = 0;
  for (auto _ : state) {
    // A fall is timed over its first second, then the field is built anew untimed.
    if (phase == Phase::Falling && steps == 100) {
      state.PauseTiming();
      field = std::make_unique<Field>(count, phase);
      steps = 0;
      state.ResumeTiming();
    }
    field->world->OnPhysicsStep(STEP);
    ++steps;
  }
  state.counters["stickmen"] = count;
  // Lying still, bodies fall asleep and cost next to nothing.
  state.counters["awake"] = field->world->AwakeBodyCount();
}

void BM_StepStandingAlive(benchmark::State& state) { Run(state, Phase::Alive); }
void BM_StepRagdollsFalling(benchmark::State& state) { Run(state, Phase::Falling); }
void BM_StepRagdollsLying(benchmark::State& state) { Run(state, Phase::Lying); }
BENCHMARK(BM_StepStandingAlive)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRagdollsFalling)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRagdollsLying)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fb
