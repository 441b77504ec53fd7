// The spawners and snowballs on the real engine: schedule, retry, effects back to the pool,
// snowball pushes, shadow and removal after falling off.
#include <gtest/gtest.h>

#include "fx/audio_output.h"
#include "fx/audio_player.h"
#include "fx/game_object_pool.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/particle_system.h"
#include "spawning/arena_spawner.h"
#include "spawning/idle_spawner.h"
#include "spawning/snowball_controller.h"
#include "fighter/stickman_general_controller.h"
#include "support/probe.h"

namespace fb {
namespace {

// Runs the spawners and snowballs on a seeded engine with physics and a pool of two puffs,
// stepping time by hand. Once a player is set, a spawner's list holds it first and the drops after
// it, and an entry blocks the bands its z lies in, so moving the player opens or closes bands. The
// snowball tests call its static calculations directly, or add the component to a ball without
// gravity and feed it contacts or frames.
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
    // Adding the component between these calls lets the limits be set before the spawner builds
    // its grid from them.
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

// Counted in 0.1 s frames from the first drop: after 10 the puff is back, after 18 there is still
// one drop, and after 20 the second has come.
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
  // The player at z 0 takes the bands -2 to 0 and 0 to 2, whose middles are -1 and 1.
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
  // A failed attempt sets a shorter wait than the two seconds that follow a drop.
  EXPECT_FLOAT_EQ(one.SpawnTimer(), 1.0f);
  // This frees the band at once, yet nothing may drop until the timer runs out: 9 frames make 0.9
  // s, and the next two carry it past 1 s.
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
  // Borders such as 15, 105 and 150 s are sampled 0.1 s before and after, two ticks away, so
  // rounding in the running sum cannot carry a sample across. The times must ascend because the
  // clock is not reset between steps.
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

// The push does not grow with distance: from (4, 1, 0) the unit direction inward is (-1, 0, 0),
// which times 2 plus a lift of 3 gives (-2, 3, 0). At the centre there is no direction to
// normalise, so the push must drop out rather than become NaN.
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
  // The direction to the centre is (-4, -1, 0), so its downward part takes something off the lift
  // of 1.
  EXPECT_LT(low.y, 1.0f);
  EXPECT_LT(low.x, 0.0f);
}

// What a contact does, by the other body's tag, to a resting snowball at (4, 1, 0) whose
// middle is at (0, 1, 0): floors kick it sideways, walls and the player throw it back up and
// spin it, anything else only sounds. Every contact sounds softly.
TEST(SnowballTest, ContactsPushByTagAndAlwaysSoundSoftly) {
  enum class Push { Kick, Bump, None };
  struct Case {
    const char* tag;
    Push push;
  } cases[] = {{StickmanGeneralController::FLOOR_TAG, Push::Kick},
               {StickmanGeneralController::WALL_TAG, Push::Bump},
               {StickmanGeneralController::PLAYER_TAG, Push::Bump},
               {StickmanGeneralController::ENEMY_SLICEABLE_PART_TAG, Push::None},
               {StickmanGeneralController::ENEMY_RAGDOLL_TAG, Push::None}};
  SpawnWorld w;
  auto device = std::make_unique<SilentAudioDevice>();
  // Keep a plain pointer before ownership moves to the engine's module, so the records can be read
  // later.
  SilentAudioDevice* sounds = device.get();
  w.engine->AddModule<AudioOutput>(*w.engine, std::move(device));
  w.engine->CreateEntity(AudioPlayer::AUDIO_PLAYER_OBJECT_NAME)->AddComponent<AudioPlayer>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Entity* ball = w.engine->CreateEntity("Snowball");
    ball->GetTransform().SetPosition({4, 1, 0});
    auto* body = ball->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    ball->AddComponent<SphereCollider>(0.45f);
    auto* snowball = ball->AddComponent<SnowballController>();
    // The middle is at the ball's own height, so the inward push stays level and a bump gives
    // exactly (-2, 3, 0).
    snowball->mapCenter = {0, 1, 0};
    snowball->verticalImpulse = 3;
    snowball->horizontalImpulse = 2;
    Entity* other = w.engine->CreateEntity("other");
    other->SetTag(c.tag);
    test::Frames(*w.engine, 1, 0.01f);
    // Forget anything the frame before played, so the count below covers the contact alone.
    sounds->ClearRecords();
    Collision hit;
    hit.otherEntity = other;
    snowball->OnCollisionEnter(hit);
    const glm::vec3 v = body->Velocity(), spin = body->AngularVelocity();
    switch (c.push) {
      case Push::Kick:
        // The kick's direction is left open, so just its bounds are checked: level, at most
        // horizontalImpulse on each axis, and not zero.
        EXPECT_EQ(v.y, 0.0f) << "a landing never lifts it";
        EXPECT_LE(std::abs(v.x), 2.0f);
        EXPECT_LE(std::abs(v.z), 2.0f);
        EXPECT_GT(glm::length(v), 0.0f);
        EXPECT_EQ(spin, glm::vec3(0));
        break;
      case Push::Bump:
        EXPECT_NEAR(glm::distance(v, glm::vec3(-2, 3, 0)), 0, 1e-4f);
        EXPECT_GT(glm::length(spin), 0.0f);
        break;
      case Push::None:
        EXPECT_EQ(v, glm::vec3(0));
        EXPECT_EQ(spin, glm::vec3(0));
        break;
    }
    int bumps = 0;
    for (const auto& r : sounds->Records()) {
      if (!r.oneShot) continue;
      ++bumps;
      // rfind from position 0 can match only at the start, so any clip whose name begins this way
      // passes.
      EXPECT_EQ(r.clip.rfind("snowball_bump", 0), 0u) << r.clip;
      EXPECT_NEAR(r.loudness, 0.3f, 1e-6f);
    }
    EXPECT_EQ(bumps, 1);
    w.engine->Destroy(ball);
    w.engine->Destroy(other);
  }
}

// The shadow lies flat on the floor under the ball whatever the ball does.
TEST(SnowballTest, ShadowLiesFlatUnderTheSpinningBall) {
  SpawnWorld w;
  Entity* ball = w.engine->CreateEntity("Snowball");
  ball->GetTransform().SetPosition({1, 5, 2});
  auto* body = ball->AddComponent<RigidBody>();
  body->SetUseGravity(false);
  ball->AddComponent<SphereCollider>(0.45f);
  // As a child the shadow would turn and sink with the ball, so the controller has to keep
  // correcting its world position and rotation.
  Entity* shadow = w.engine->CreateEntity("shadow", ball);
  auto* snowball = ball->AddComponent<SnowballController>();
  snowball->shadow = shadow;
  body->SetVelocity({1.5f, -0.5f, 0.5f});
  body->SetAngularVelocity({4, 7, -3});
  for (int i = 0; i < 30; ++i) {
    test::Frames(*w.engine, 1, 0.02f);
    const glm::vec3 p = ball->GetTransform().Position();
    EXPECT_NEAR(glm::distance(shadow->GetTransform().Position(), glm::vec3(p.x, 0.6f, p.z)), 0, 1e-4f);
    const glm::quat q = shadow->GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, so w of size 1 with either sign means
    // unrotated.
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5f);
  }
}

// The borders lie at 9 in x and 11.5 in z, on both sides of the middle. Beyond one the shadow
// hides and inside it shows; exactly on it the previous state stays, as the two 9.0 rows show, so
// a ball resting there does not flicker.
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

// The ball starts below the arena, so the wait begins at once: its collider goes off at about 10 s
// and the entity goes about 3 s later. The checks avoid the moment of each change by 0.1 s, two
// ticks.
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
