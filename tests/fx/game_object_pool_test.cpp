// Effect pools: lowest free effect first, growth when all are busy, set-up rotations, and the
// short effects handing themselves back.
#include <gtest/gtest.h>

#include "fx/effect_auto_release.h"
#include "fx/game_object_pool.h"
#include "platform/core/engine.h"
#include "platform/core/math_util.h"
#include "platform/render/particle_system.h"
#include "support/probe.h"

namespace fb {
namespace {

// Fills all seven pools with the same size. The parry, body and blood effects release themselves
// after 0.5 s, while the other four stay busy until something deactivates them.
GameObjectPool& MakePool(Engine& engine, int size) {
  Entity* e = engine.CreateEntity(GameObjectPool::GAMEOBJECT_POOL_OBJECT_NAME);
  auto* pool = e->AddComponent<GameObjectPool>();
  auto plain = MakeTemplate("fx", [](Entity& r) { r.AddComponent<ParticleSystem>(); });
  auto released = MakeTemplate("clash", [](Entity& r) {
    r.AddComponent<ParticleSystem>();
    r.AddComponent<EffectAutoRelease>(0.5f);
  });
  pool->parryClashPS_Prefab = released;
  pool->parryClashPSPool_Size = size;
  pool->bodyClashPS_Prefab = released;
  pool->bodyClashPSPool_Size = size;
  pool->bloodSplashPS_Prefab = released;
  pool->bloodSplashPS_Size = size;
  pool->spawnPS_Prefab = plain;
  pool->spawnPS_Size = size;
  pool->snowballSlicePS_Prefab = plain;
  pool->snowballSlicePS_Size = size;
  pool->parrySparkPS_Prefab = plain;
  pool->parrySparkPS_Size = size;
  pool->landingChipsPS_Prefab = plain;
  pool->landingChipsPS_Size = size;
  // The pool fills its lists in this first frame from the fields above, so prefabs and sizes have
  // to be set before it.
  test::Frames(engine, 1);
  return *pool;
}

// Pairs each getter with the list it serves, so one body checks all seven pools. No frame runs
// inside the loop, so the self-releasing effects cannot become free in the middle of a case.
TEST(GameObjectPoolTest, ReusesTheLowestFreeEffectAndGrowsWhenAllAreBusy) {
  Engine engine;
  GameObjectPool& pool = MakePool(engine, 3);
  using Getter = ParticleSystem* (GameObjectPool::*)();
  struct Case {
    const char* name;
    Getter get;
    const std::vector<Ref<ParticleSystem>>& (GameObjectPool::*list)() const;
  } cases[] = {
      {"parry", &GameObjectPool::GetParryClashPSFromPool, &GameObjectPool::ParryClashPool},
      {"body", &GameObjectPool::GetBodyClashPSFromPool, &GameObjectPool::BodyClashPool},
      {"blood", &GameObjectPool::GetBloodSplashPSFromPool, &GameObjectPool::BloodSplashPool},
      {"spawn", &GameObjectPool::GetSpawnPSFromPool, &GameObjectPool::SpawnPool},
      {"slice", &GameObjectPool::GetSnowballSlicePSFromPool, &GameObjectPool::SnowballSlicePool},
      {"spark", &GameObjectPool::GetParrySparkPSFromPool, &GameObjectPool::ParrySparkPool},
      {"chips", &GameObjectPool::GetLandingChipsPSFromPool, &GameObjectPool::LandingChipsPool},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Held by reference so that the growth to four further down shows in it.
    const auto& list = (pool.*c.list)();
    ASSERT_EQ(list.size(), 3u);
    for (auto& ps : list) EXPECT_FALSE(ps->GetEntity().ActiveSelf());
    ParticleSystem* a = (pool.*c.get)();
    ParticleSystem* b = (pool.*c.get)();
    ParticleSystem* d = (pool.*c.get)();
    EXPECT_EQ(a, list[0].Get());
    EXPECT_EQ(b, list[1].Get());
    EXPECT_EQ(d, list[2].Get());
    // An inactive entity is what marks an effect as free. Freeing the middle one shows that the
    // search starts from the front and does not simply move on from the last effect handed out.
    b->GetEntity().SetActive(false);
    EXPECT_EQ((pool.*c.get)(), list[1].Get());
    // The request above took the freed slot again, so all three are busy and this one has to
    // append a fourth.
    ParticleSystem* grown = (pool.*c.get)();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(grown, list[3].Get());
    EXPECT_TRUE(grown->GetEntity().ActiveSelf());
    // Grown effects stand unrotated, even in the pools whose set-up turns them upright.
    EXPECT_EQ(grown->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
    // The single-value constructor sets x, y and z alike, so a grown effect waits at (-100, -100,
    // -100).
    EXPECT_EQ(grown->GetTransform().Position(), glm::vec3(-100));
  }
  // A quarter turn about x carries the up axis (0, 1, 0) to (0, 0, 1), so the angle between them
  // is 0. Slot 0 dates from set-up and has kept its rotation through being handed out.
  float upright = Angle(pool.SpawnPool()[0]->GetTransform().Up(), {0, 0, 1});
  EXPECT_NEAR(upright, 0, 1e-3f) << "set-up spawn effects are turned 90 degrees about x";
  EXPECT_EQ(pool.ParryClashPool()[0]->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
}

// A size of 0 is allowed: the first request takes the same growth path as a full pool.
TEST(GameObjectPoolTest, EmptyPoolGrowsOnFirstRequest) {
  Engine engine;
  GameObjectPool& pool = MakePool(engine, 0);
  EXPECT_TRUE(pool.SpawnPool().empty());
  EXPECT_NE(pool.GetSpawnPSFromPool(), nullptr);
  EXPECT_EQ(pool.SpawnPool().size(), 1u);
}

TEST(GameObjectPoolTest, ShortEffectsReturnThemselvesAfterTheirPlayLength) {
  Engine engine;
  GameObjectPool& pool = MakePool(engine, 2);
  ParticleSystem* ps = pool.GetBloodSplashPSFromPool();
  ps->Play();
  // 20 frames reach 0.4 s, short of the 0.5 s play length; the 8 after them reach 0.56 s, past it.
  test::Frames(engine, 20, 0.02f);
  EXPECT_TRUE(ps->GetEntity().ActiveSelf());
  test::Frames(engine, 8, 0.02f);
  EXPECT_FALSE(ps->GetEntity().ActiveSelf());
  // A steady stream of hits never grows the pool.
  for (int i = 0; i < 20; ++i) {
    pool.GetParryClashPSFromPool()->Play();
    // 0.6 s between hits outlasts the 0.5 s effect, so each one is free again before the next
    // request.
    test::Frames(engine, 30, 0.02f);
  }
  EXPECT_EQ(pool.ParryClashPool().size(), 2u);
}

}  // namespace
}  // namespace fb
