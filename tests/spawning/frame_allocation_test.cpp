// The spawner's frames and a snowball's allocate nothing: waiting for the next attempt,
// attempts that find every band taken (the grid is searched each time), and the shadow
// following a ball in flight, and a ball that has fallen off the arena waiting for its removal.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "spawning/idle_spawner.h"
#include "spawning/snowball_controller.h"
#include "support/allocation_counter.h"

namespace fb::test {
namespace {

TEST(SpawningFrames, FailedAttemptsAndAFlyingSnowballAllocateNothing) {
  Engine engine;
  PhysicsWorld::Install(engine);
  // One band, with a blocker in each half of it and a snowball over it.
  engine.BeginConstruction();
  auto* spawner = engine.CreateEntity(IdleSpawner::IDLE_SPAWNER_OBJECT_NAME)->AddComponent<IdleSpawner>();
  spawner->minZ = 0;
  spawner->maxZ = 2;
  spawner->minX = -1;
  spawner->maxX = 1;
  spawner->snowballPrefab = MakeTemplate("never", [](Entity&) {});
  engine.EndConstruction();
  for (float z : {0.5f, 1.5f}) {
    Entity* blocker = engine.CreateEntity("blocker");
    blocker->GetTransform().SetPosition({0, 0.6f, z});
    spawner->SetPlayerEntity(blocker);
  }
  Entity* ball = engine.CreateEntity("Snowball");
  // Drifting down slowly, so it stays above the height where a fallen ball's removal begins.
  ball->GetTransform().SetPosition({0, 8, 1});
  auto* body = ball->AddComponent<RigidBody>();
  body->SetUseGravity(false);
  body->SetVelocity({0.5f, -1.0f, 0.2f});
  ball->AddComponent<SphereCollider>(0.45f);
  Entity* shadow = engine.CreateEntity("shadow", ball);
  ball->AddComponent<SnowballController>()->shadow = shadow;
  spawner->StartSpawning();
  // The first attempts size the search's scratch lists.
  for (int i = 0; i < 130; ++i) engine.Tick(1.0f / 120.0f);
  const int allocations = AllocationsDuring([&] {
    for (int i = 0; i < 240; ++i) engine.Tick(1.0f / 120.0f);
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(spawner->CurrentlySpawned().size(), 2u) << "every attempt failed";
  EXPECT_LT(ball->GetTransform().Position().y, 6.0f) << "the ball was falling";
}

TEST(SpawningFrames, AFallenSnowballWaitingForRemovalAllocatesNothing) {
  Engine engine;
  PhysicsWorld::Install(engine);
  Entity* ball = engine.CreateEntity("Snowball");
  ball->GetTransform().SetPosition({20, -2, 0});
  ball->AddComponent<RigidBody>()->SetUseGravity(false);
  ball->AddComponent<SphereCollider>(0.45f);
  ball->AddComponent<SnowballController>();
  for (int i = 0; i < 5; ++i) engine.Tick(1.0f / 120.0f);
  const int allocations = AllocationsDuring([&] {
    for (int i = 0; i < 240; ++i) engine.Tick(1.0f / 120.0f);
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace fb::test
