// The spawners and snowballs on the real engine: schedule, retry, effects back to the pool,
// snowball pushes, shadow and removal after falling off.
#include <gtest/gtest.h>

#include "fx/game_object_pool.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/particle_system.h"
#include "spawning/arena_spawner.h"
#include "spawning/idle_spawner.h"
#include "spawning/snowball_controller.h"
#include "support/probe.h"

namespace fb {
namespace {

struct SpawnWorld {
  SpawnWorld() {
    EngineConfig cfg;
    cfg.seed = 5;
    engine = std::make_unique<Engine>(cfg);
    PhysicsWorld::Install(*engine);
    Entity* p = engine->CreateEntity(GameObjectPool::GAMEOBJECT_POOL_OBJECT_NAME);
    pool = p->AddComponent<GameObjectPool>();
    pool->spawnPS_Prefab = MakeTemplate("puff", [](Entity& e) { e.AddComponent<ParticleSystem>(); });
    pool->spawnPS_Size = 2;
    marker = MakeTemplate("marker", [](Entity&) {});
  }
  IdleSpawner& Idle(float minZ, float maxZ) {
    Entity* e = engine->CreateEntity(IdleSpawner::IDLE_SPAWNER_OBJECT_NAME);
    engine->BeginConstruction();
    auto* s = e->AddComponent<IdleSpawner>();
    s->minZ = minZ;
    s->maxZ = maxZ;
    s->minX = -2;
    s->maxX = 2;
    s->snowballPrefab = marker;
    engine->EndConstruction();
    return *s;
  }
  std::unique_ptr<Engine> engine;
  GameObjectPool* pool;
  TemplateRef marker;
};

TEST(IdleSpawnerTest, DropsEveryTwoSecondsIntoFreeBandsAndReturnsTheEffects) {
  SpawnWorld w;
  IdleSpawner& s = w.Idle(-8, 7);
  Entity* player = w.engine->CreateEntity("player");
  player->GetTransform().SetPosition({0, 0.6f, 0});  // on a shared edge: blocks two bands
  s.SetPlayerEntity(player);
  test::Frames(*w.engine, 1, 0.1f);
  EXPECT_EQ(s.CurrentlySpawned().size(), 1u);
  s.StartSpawning();
  test::Frames(*w.engine, 1, 0.1f);
  ASSERT_EQ(s.CurrentlySpawned().size(), 2u) << "the first drop comes at the next frame";
  Entity* first = s.CurrentlySpawned()[1].Get();
  EXPECT_FLOAT_EQ(first->GetTransform().Position().y, 10.6f);
  EXPECT_NE(first->GetTransform().Position().z, -1.0f);
  EXPECT_NE(first->GetTransform().Position().z, 1.0f);
  EXPECT_TRUE(w.pool->SpawnPool()[0]->GetEntity().ActiveSelf());
  test::Frames(*w.engine, 10, 0.1f);  // one second later the puff is back
  EXPECT_FALSE(w.pool->SpawnPool()[0]->GetEntity().ActiveSelf());
  test::Frames(*w.engine, 8, 0.1f);
  EXPECT_EQ(s.CurrentlySpawned().size(), 2u);
  test::Frames(*w.engine, 2, 0.1f);
  EXPECT_EQ(s.CurrentlySpawned().size(), 3u) << "two seconds after the first";
  EXPECT_TRUE(s.SetDead(first));
  EXPECT_FALSE(s.SetDead(first));
  EXPECT_EQ(w.pool->SpawnPool().size(), 2u) << "no growth with drops two seconds apart";
}

TEST(IdleSpawnerTest, RetriesAfterOneSecondWhenEveryBandIsTaken) {
  SpawnWorld w;
  IdleSpawner& one = w.Idle(0, 2);  // a single band
  Entity* player = w.engine->CreateEntity("player");
  player->GetTransform().SetPosition({0, 0.6f, 1});
  one.SetPlayerEntity(player);
  one.StartSpawning();
  test::Frames(*w.engine, 1, 0.1f);
  EXPECT_EQ(one.CurrentlySpawned().size(), 1u);
  EXPECT_FLOAT_EQ(one.SpawnTimer(), 1.0f);
  player->GetTransform().SetPosition({0, 0.6f, 5});
  test::Frames(*w.engine, 9, 0.1f);
  EXPECT_EQ(one.CurrentlySpawned().size(), 1u);
  test::Frames(*w.engine, 2, 0.1f);
  EXPECT_EQ(one.CurrentlySpawned().size(), 2u) << "the retry a second later finds the band free";

  IdleSpawner& none = w.Idle(0, 1);  // no band fits
  EXPECT_TRUE(none.VerticalGrid().empty());
  none.StartSpawning();
  test::Frames(*w.engine, 100, 0.1f);
  EXPECT_TRUE(none.CurrentlySpawned().empty());
}

TEST(ArenaSpawnerTest, IntervalScheduleFromTenDownToOne) {
  SpawnWorld w;
  Entity* e = w.engine->CreateEntity(ArenaSpawner::ARENA_SPAWNER_OBJECT_NAME);
  auto* s = e->AddComponent<ArenaSpawner>();
  s->StartSpawning();
  struct Step {
    float at, interval;
  } steps[] = {{0.5f, 10}, {14.9f, 10}, {15.1f, 8}, {30.1f, 6}, {45.1f, 5}, {60.1f, 4},
               {75.1f, 3}, {104.9f, 3}, {105.1f, 2}, {149.9f, 2}, {150.1f, 1}, {400, 1}};
  float now = 0;
  for (const auto& st : steps) {
    while (now < st.at) {
      w.engine->Tick(0.05f);
      now += 0.05f;
    }
    EXPECT_EQ(s->SpawnInterval(), st.interval) << "at " << st.at;
  }
}

TEST(SnowballTest, BumpPushesUpAndTowardTheMiddle) {
  struct Case {
    glm::vec3 position, center;
    float vertical, horizontal;
    glm::vec3 change;
  } cases[] = {
      {{4, 1, 0}, {0, 1, 0}, 1, 1, {-1, 1, 0}},
      {{4, 1, 0}, {0, 1, 0}, 3, 2, {-2, 3, 0}},
      {{0, 1, -5}, {0, 1, 0}, 1, 1, {0, 1, 1}},
      {{0, 1, 0}, {0, 1, 0}, 1, 1, {0, 1, 0}},  // at the centre: only the lift
  };
  for (const auto& c : cases) {
    glm::vec3 dv = SnowballController::BumpVelocityChange(c.position, c.center, c.vertical, c.horizontal);
    EXPECT_NEAR(glm::distance(dv, c.change), 0, 1e-6f);
  }
  // With the centre on the floor the push also points down a little.
  glm::vec3 low = SnowballController::BumpVelocityChange({4, 1, 0}, {0, 0, 0}, 1, 1);
  EXPECT_LT(low.y, 1.0f);
  EXPECT_LT(low.x, 0.0f);
}

TEST(SnowballTest, ShadowBorders) {
  struct Case {
    float x, z;
    bool was, now;
  } cases[] = {
      {9.0f, 0, true, true},  {9.0f, 0, false, false}, {9.01f, 0, true, false}, {8.99f, 0, false, true},
      {-9.01f, 0, true, false}, {0, 11.5f, false, false}, {0, 11.6f, true, false}, {0, -11.4f, false, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SnowballController::ShadowVisible(c.x, c.z, c.was), c.now) << c.x << "," << c.z << " was " << c.was;
}

TEST(SnowballTest, RemovedThirteenSecondsAfterFallingOff) {
  SpawnWorld w;
  Entity* ball = w.engine->CreateEntity("Snowball");
  ball->GetTransform().SetPosition({20, -2, 0});
  auto* body = ball->AddComponent<RigidBody>();
  body->SetUseGravity(false);
  auto* collider = ball->AddComponent<SphereCollider>(0.5f);
  ball->AddComponent<SnowballController>();
  Ref<Entity> ref(ball);
  float t = 0;
  while (ref && t < 20) {
    w.engine->Tick(0.05f);
    t += 0.05f;
    if (t > 10.1f && t < 12.9f) {
      EXPECT_FALSE(collider->Enabled());
    }
    if (t < 9.9f) {
      EXPECT_TRUE(collider->Enabled());
    }
  }
  EXPECT_FALSE(ref);
  EXPECT_NEAR(t, 13.05f, 0.11f);
}

}  // namespace
}  // namespace fb
