// One physics step of a crowded arena: 200 dynamic boxes and balls piled on the floor inside
// four walls, resting on and pressing against each other, with a trigger volume sweeping
// through them.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace fb {
namespace {

void BuildArena(Engine& engine) {
  auto wall = [&](glm::vec3 pos, glm::vec3 size) {
    Entity* e = engine.CreateEntity("wall");
    e->GetTransform().SetPosition(pos);
    e->AddComponent<BoxCollider>(size);
  };
  wall({0, -0.5f, 0}, {12, 1, 12});
  wall({-3.5f, 1, 0}, {1, 2, 8});
  wall({3.5f, 1, 0}, {1, 2, 8});
  wall({0, 1, -3.5f}, {8, 2, 1});
  wall({0, 1, 3.5f}, {8, 2, 1});
  for (int i = 0; i < 200; ++i) {
    Entity* e = engine.CreateEntity("crate");
    e->GetTransform().SetPosition({-2.5f + 0.55f * (i % 10), 0.3f + 0.6f * (i / 100), -2.5f + 0.55f * (i / 10 % 10)});
    e->AddComponent<RigidBody>(1.0f);
    if (i % 2)
      e->AddComponent<BoxCollider>(glm::vec3(0.5f));
    else
      e->AddComponent<SphereCollider>(0.25f);
  }
}

void BM_PhysicsStep200Bodies(benchmark::State& state) {
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Install(engine);
  BuildArena(engine);
  Entity* sweep = engine.CreateEntity("slash");
  auto* volume = sweep->AddComponent<BoxCollider>(glm::vec3(0.3f, 0.5f, 1.5f));
  volume->SetTrigger(true);
  // Let the pile fall and settle into resting contacts first.
  for (int i = 0; i < 100; ++i) engine.Tick(0.02f);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    sweep->GetTransform().SetPosition({2.5f * std::sin(t), 0.5f, 0});
    world.OnPhysicsStep(0.02f);
  }
  state.counters["pairs"] = double(world.TouchingPairCount());
}
BENCHMARK(BM_PhysicsStep200Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fb
