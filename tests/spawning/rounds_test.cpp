// Idle and arena rounds on the real scene, headless and driven by scripted swipes: what the
// spawners drop or place and when, the cut of a snowball into pieces with its burst, the
// overlay's gold, the end of an arena round, and effect pools that a busy fight leaves as
// they were made.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/arena_templates.h"
#include "fighter/stickman_general_controller.h"
#include "fx/game_object_pool.h"
#include "platform/core/entity.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "slash/enemy_sliced_part_controller.h"
#include "spawning/arena_spawner.h"
#include "spawning/idle_spawner.h"
#include "spawning/snowball_controller.h"
#include "support/scene_fixture.h"
#include "menus/idle_and_arena_overlay_controller.h"

namespace fb::test {
namespace {

using SGC = StickmanGeneralController;

// The player stands at z = 0 facing +z; a downward swipe slashes straight ahead.
constexpr glm::vec2 SWIPE_FROM{270, 600};
constexpr glm::vec2 SWIPE_DOWN{270, 400};
constexpr glm::vec3 IN_REACH{0, 1.2f, 1.4f};

struct Round {
  explicit Round(bool idle) : g(Options(idle)) {}
  static AppOptions Options(bool idle) {
    AppOptions opt;
    opt.idle = idle;
    opt.arena = !idle;
    opt.start = true;
    return opt;
  }
  GameObjectPool& Pool() {
    return *g.engine.Find(GameObjectPool::GAMEOBJECT_POOL_OBJECT_NAME)->GetComponent<GameObjectPool>();
  }
  IdleSpawner& Idle() { return *g.Gc().LevelObject()->GetComponentInChildren<IdleSpawner>(); }
  ArenaSpawner& Arena() { return *g.Gc().LevelObject()->GetComponentInChildren<ArenaSpawner>(); }
  // The first accepted swipe makes the round active.
  void Begin() {
    g.Swipe({270, 400}, {320, 700});
    ASSERT_TRUE(g.Gc().IsGameActive());
  }
  // Steps frame by frame until `done` holds; false if it did not within `limit` frames.
  template <class Fn>
  bool FramesUntil(Fn done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      g.Frames(1);
    }
    return done();
  }
  std::vector<Entity*> Pieces() {
    std::vector<Entity*> out;
    for (const auto& e : g.engine.Entities())
      if (e->IsAlive() && e->GetComponent<EnemySlicedPartController>()) out.push_back(e.get());
    return out;
  }
  int Snowballs() {
    int n = 0;
    for (const auto& e : g.engine.Entities()) n += e->IsAlive() && e->GetComponent<SnowballController>() != nullptr;
    return n;
  }
  SceneGame g;
};

ParticleSystem* BusyEffect(const std::vector<Ref<ParticleSystem>>& pool) {
  for (const auto& r : pool)
    if (r && r->GetEntity().ActiveSelf()) return r.Get();
  return nullptr;
}

int BusyCount(const std::vector<Ref<ParticleSystem>>& pool) {
  int n = 0;
  for (const auto& r : pool) n += r && r->GetEntity().ActiveSelf();
  return n;
}

float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// Every point a spawner can choose (the ends of the x range on each band's middle line) keeps
// a body clear of the walls and, where it lands, is in view of the round's starting camera.
TEST(SpawnAreas, DropsAndArrivalsLandClearOfTheWallsAndInView) {
  struct Case {
    bool idle;
    float clearance;  // the body's half width: a snowball's radius, a stickman's shoulders
  } cases[] = {{true, 0.45f}, {false, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idle ? "idle" : "arena");
    Round r(c.idle);
    GridSpawner& spawner = c.idle ? static_cast<GridSpawner&>(r.Idle()) : r.Arena();
    ASSERT_FALSE(spawner.VerticalGrid().empty());
    std::vector<Entity*> walls = r.g.engine.FindAllWithTag(SGC::WALL_TAG);
    ASSERT_EQ(walls.size(), 4u);
    Camera* cam = Camera::Main(r.g.engine);
    ASSERT_NE(cam, nullptr);
    for (const auto& band : spawner.VerticalGrid()) {
      for (float x : {spawner.minX, spawner.maxX}) {
        const glm::vec3 p(x, GameController::FLOOR_HEIGHT, (band.start + band.end) * 0.5f);
        for (Entity* w : walls) {
          const glm::vec3 centre = w->GetTransform().Position(), half = w->GetTransform().LocalScale() * 0.5f;
          const bool overlaps = std::abs(p.x - centre.x) < half.x + c.clearance &&
                                std::abs(p.z - centre.z) < half.z + c.clearance;
          EXPECT_FALSE(overlaps) << band.ToString() << " x " << x << " meets " << w->Name();
        }
        const glm::vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.x <= SceneGame::SCREEN_W && s.y >= 0 && s.y <= SceneGame::SCREEN_H)
            << band.ToString() << " x " << x << " is off screen at " << s.x << "," << s.y;
      }
    }
  }
}

TEST(IdleRound, SnowballsDropEveryTwoSecondsAndACutOnePaysOneGold) {
  Round r(true);
  IdleSpawner& spawner = r.Idle();
  // Before the first swipe the round is not on and nothing drops.
  r.g.Seconds(3);
  EXPECT_EQ(r.Snowballs(), 0);
  r.Begin();
  ASSERT_TRUE(r.FramesUntil([&] { return spawner.CurrentlySpawned().size() == 2; }, 2))
      << "the first snowball drops at the spawner's first step of the round";
  Ref<Entity> first = spawner.CurrentlySpawned()[1];
  const glm::vec3 dropped = first->GetTransform().Position();
  EXPECT_NEAR(dropped.y, IdleSpawner::SPAWN_HEIGHT, 0.05f);
  ParticleSystem* puff = BusyEffect(r.Pool().SpawnPool());
  ASSERT_NE(puff, nullptr);
  EXPECT_TRUE(puff->IsPlaying());
  EXPECT_LT(Flat(puff->GetTransform().Position(), dropped), 1e-3f);

  // Each puff goes back to the pool a second after its drop.
  struct Step {
    float after;
    int snowballs;
    bool puffPlaying;
  } steps[] = {{1.9f, 1, false}, {0.2f, 2, true}, {1.8f, 2, false}, {0.2f, 3, true}};
  for (const Step& s : steps) {
    r.g.Seconds(s.after);
    EXPECT_EQ(r.Snowballs(), s.snowballs);
    EXPECT_EQ(BusyEffect(r.Pool().SpawnPool()) != nullptr, s.puffPlaying);
  }

  // Hold the first snowball where the sword passes and swipe down.
  ASSERT_TRUE(first);
  first->GetTransform().SetPosition(IN_REACH);
  first->GetComponent<RigidBody>()->SetKinematic(true);
  r.g.Frames(2);
  r.g.Swipe(SWIPE_FROM, SWIPE_DOWN);
  ASSERT_TRUE(r.FramesUntil([&] { return !first; }, 120)) << "the slash cuts the snowball";
  std::vector<Entity*> pieces = r.Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  for (Entity* p : pieces) {
    EXPECT_TRUE(p->CompareTag(SGC::ENEMY_SLICEABLE_PART_TAG));
    EXPECT_EQ(p->Layer(), SGC::LAYER_DEAD);
    EXPECT_LT(glm::distance(p->GetTransform().Position(), IN_REACH), 0.3f);
  }
  ParticleSystem* burst = BusyEffect(r.Pool().SnowballSlicePool());
  ASSERT_NE(burst, nullptr) << "the burst plays at the cut";
  EXPECT_TRUE(burst->IsPlaying());
  EXPECT_LT(glm::distance(burst->GetTransform().Position(), IN_REACH), 0.3f);
  EXPECT_EQ(r.g.Gc().Overlay()->SessionGold, 1);
  EXPECT_EQ(r.g.Gc().Overlay()->GoldText(), "1");
  EXPECT_EQ(std::count(spawner.CurrentlySpawned().begin(), spawner.CurrentlySpawned().end(), first), 0);

  // The halves land, sink through the floor and are gone 6 s after landing.
  std::vector<Ref<Entity>> halves(pieces.begin(), pieces.end());
  r.g.Seconds(1.5f);
  EXPECT_EQ(BusyEffect(r.Pool().SnowballSlicePool()), nullptr) << "the burst goes back after a second";
  for (auto& h : halves) {
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->GetComponent<Collider>()->Enabled());
  }
  r.g.Seconds(3.0f);
  int sinking = 0;
  for (auto& h : halves) sinking += h && !h->GetComponent<Collider>()->Enabled();
  EXPECT_EQ(sinking, 2);
  r.g.Seconds(4.0f);
  for (auto& h : halves) EXPECT_FALSE(h);
  EXPECT_EQ(r.g.Gc().Overlay()->SessionGold, 1) << "the pieces pay nothing";
}

TEST(ArenaRound, EnemiesArriveInFreeBandsAKillPaysAndThePlayersDeathEndsTheRound) {
  Round r(false);
  ArenaSpawner& spawner = r.Arena();
  SGC* player = r.g.Gc().Player();
  ASSERT_NE(player, nullptr);
  r.g.Seconds(2);
  EXPECT_EQ(spawner.CurrentlySpawned().size(), 1u) << "only the player before the round is on";
  r.Begin();
  ASSERT_TRUE(r.FramesUntil([&] { return spawner.CurrentlySpawned().size() == 2; }, 2))
      << "the first enemy appears at the spawner's first step of the round";
  Ref<SGC> enemy = spawner.CurrentlySpawned()[1];
  EXPECT_FALSE(enemy->IsPlayer);
  EXPECT_EQ(enemy->Player.Get(), player);
  const glm::vec3 at = enemy->GetTransform().Position();
  EXPECT_GE(at.x, spawner.minX);
  EXPECT_LE(at.x, spawner.maxX);
  // On the middle line of a band the player does not stand in.
  const float pz = player->GetTransform().Position().z;
  bool onFreeBand = false;
  for (const auto& band : spawner.VerticalGrid())
    if (std::abs(at.z - (band.start + band.end) * 0.5f) < 0.05f && !band.IsInRange(pz)) onFreeBand = true;
  EXPECT_TRUE(onFreeBand) << at.z;
  ParticleSystem* puff = BusyEffect(r.Pool().SpawnPool());
  ASSERT_NE(puff, nullptr);
  EXPECT_TRUE(puff->IsPlaying());
  EXPECT_LT(Flat(puff->GetTransform().Position(), at), 0.05f);
  EXPECT_NEAR(puff->GetTransform().Position().y, ArenaSpawner::SPAWN_HEIGHT + spawner.particleSystemHeightOffset,
              1e-4f);

  // Bring it within a forward slash with its back turned, so its sword cannot parry, and cut
  // it down.
  enemy->GetTransform().SetPosition({0, ArenaSpawner::SPAWN_HEIGHT, 2.2f});
  enemy->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  r.g.Frames(1);
  r.g.Swipe(SWIPE_FROM, SWIPE_DOWN);
  ASSERT_TRUE(r.FramesUntil([&] { return !enemy || enemy->IsDead(); }, 120)) << "the slash kills the enemy";
  EXPECT_EQ(r.g.Gc().Overlay()->SessionGold, 1);
  EXPECT_EQ(r.g.Gc().Overlay()->GoldText(), "1");
  EXPECT_EQ(spawner.CurrentlySpawned().size(), 1u) << "a dead enemy no longer blocks its band";
  EXPECT_TRUE(r.g.Gc().IsGameActive()) << "an enemy's death does not end the round";

  // The next one comes ten seconds after the first.
  r.g.Seconds(9.0f);
  EXPECT_EQ(spawner.CurrentlySpawned().size(), 1u);
  r.g.Seconds(1.0f);
  EXPECT_EQ(spawner.CurrentlySpawned().size(), 2u);

  // The player's death ends it: two seconds later the panel shows the round's gold.
  ASSERT_FALSE(player->IsDead());
  player->SetDead();
  player->SetRagdoll(true);
  EXPECT_EQ(r.g.Gc().CurrentGameState, GameController::GameState::End);
  r.g.Seconds(1.9f);
  EXPECT_FALSE(r.g.Gc().engameCanvas->ActiveSelf());
  r.g.Seconds(0.2f);
  EXPECT_TRUE(r.g.Gc().engameCanvas->ActiveSelf());
  EXPECT_TRUE(r.g.Gc().endgameResultPanel_IdleAndArena->ActiveSelf());
  EXPECT_FALSE(r.g.Gc().endgameResultPanel_Normal->ActiveSelf());
  EXPECT_EQ(GameController::ShownText(r.g.Gc().sessionGold), "1");
  EXPECT_EQ(r.g.CountSent("fail"), 1);
}

// Thirty enemies crowd a player who cannot be killed and who swipes in every direction twice
// a second: parries, wall hits, kills and spawns all draw on the pools at once.
TEST(ArenaRound, ABusyFightNeverGrowsTheEffectPools) {
  Round r(false);
  r.Begin();
  ArenaSpawner& spawner = r.Arena();
  SGC* player = r.g.Gc().Player();
  for (const auto& e : r.g.engine.Entities())
    if (e->CompareTag(SGC::PLAYER_RAGDOLL_BONE_TAG)) e->SetTag("Untouchable");
  for (int i = 0; i < 29; ++i) {
    // Across the arena's lane, five abreast, from the near wall to the far one.
    glm::vec3 p(-1.6f + 0.8f * static_cast<float>(i % 5), ArenaSpawner::SPAWN_HEIGHT,
                -7.5f + 2.5f * static_cast<float>(i / 5));
    if (Flat(p, glm::vec3(0)) < 1.5f) p.z += 2.5f;
    Entity* e = r.g.engine.Instantiate(spawner.characterPrefabs[static_cast<size_t>(i) % spawner.characterPrefabs.size()],
                                       p, glm::quat(1, 0, 0, 0));
    auto* s = e->GetComponent<SGC>();
    s->Player = player;
    s->IsPlayer = false;
  }
  GameObjectPool& pool = r.Pool();
  const std::vector<Ref<ParticleSystem>>* pools[] = {&pool.ParryClashPool(), &pool.BodyClashPool(),
                                                     &pool.BloodSplashPool(), &pool.SpawnPool()};
  const size_t sizes[] = {PARRY_CLASH_POOL_SIZE, BODY_CLASH_POOL_SIZE, BLOOD_SPLASH_POOL_SIZE, SPAWN_POOL_SIZE};
  int peak[4] = {};
  const glm::vec2 directions[] = {{0, -200}, {200, 0}, {0, 200}, {-200, 0}, {150, -150}, {-150, 150}, {150, 150}, {-150, -150}};
  for (int k = 0; k < 30; ++k) {
    r.g.Swipe(SWIPE_FROM, SWIPE_FROM + directions[k % 8]);
    for (int f = 0; f < 55; ++f) {
      r.g.Frames(1);
      for (int i = 0; i < 4; ++i) peak[i] = std::max(peak[i], BusyCount(*pools[i]));
    }
  }
  ASSERT_FALSE(player->IsDead());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pools[i]->size(), sizes[i]) << "pool " << i << " grew";
    EXPECT_GT(peak[i], 0) << "pool " << i << " was never drawn on";
  }
  EXPECT_GT(r.g.Gc().Overlay()->SessionGold, 3);
}

}  // namespace
}  // namespace fb::test
