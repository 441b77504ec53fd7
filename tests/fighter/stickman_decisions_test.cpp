// Enemy decisions on real stickmen: the decision clock and its states, stamina, the strategy
// advance, the aim at the player through real transforms, and the bounces of root bodies.
#include <cmath>

#include <gtest/gtest.h>

#include "fighter/stickman_arena.h"
#include "platform/physics/rigid_body.h"

namespace fb {
namespace {

using S = StickmanGeneralController;
using St = S::EnemyAttackStrategy;
using Arena = test::StickmanArena;
// Serves as both the physics step and the frame time, so the two advance at the same rate.
constexpr float kStep = 0.01f;

TEST(EnemyDecisions, TheClockRunsOnlyWhileTheRoundIsActive) {
  Arena a(kStep);
  a.session->CurrentGameState = GameState::Intro;
  a.Player();
  S* enemy = a.Enemy(EnemyKind::Charger, {0, 0.6f, 6});
  a.engine.Tick(kStep);
  const float timer = enemy->EnemyDecisionTimer();
  EXPECT_GE(timer, enemy->enemyDecisionTickBase - enemy->enemyDecisionTickVariationBounds);
  EXPECT_LE(timer, enemy->enemyDecisionTickBase + enemy->enemyDecisionTickVariationBounds);
  a.Run(4.0f, kStep);
  EXPECT_EQ(enemy->EnemyDecisionTimer(), timer) << "the clock stands still in the intro";
  EXPECT_FALSE(enemy->IsPrepping());
  // The round starts: the intro play ends at its next step and the enemy decides at once.
  a.session->CurrentGameState = GameState::Active;
  a.engine.Tick(kStep);
  a.engine.Tick(kStep);
  EXPECT_TRUE(enemy->IsPrepping() || enemy->IsSlashing());
  EXPECT_FLOAT_EQ(enemy->Stamina(), enemy->maxStamina - enemy->staminaConsumptionPerSlash);
}

// The arena starts in the Active state, so no intro holds the new enemy back.
TEST(EnemyDecisions, AnEnemyMadeDuringTheRoundDecidesOnItsFirstFrames) {
  Arena a(kStep);
  a.Player();
  S* enemy = a.Enemy(EnemyKind::Charger, {0, 0.6f, 6});
  a.engine.Tick(kStep);
  a.engine.Tick(kStep);
  EXPECT_TRUE(enemy->IsPrepping() || enemy->IsSlashing());
}

TEST(EnemyDecisions, StaminaDecidesWhetherAMoveIsMadeAndTheStrategyAdvances) {
  Arena a(kStep);
  a.Player();
  S* enemy = a.Enemy(EnemyKind::Duelist, {0, 0.6f, 6});
  a.Run(0.05f, kStep);
  a.RunUntil([enemy] { return !enemy->IsPrepping() && !enemy->IsSlashing(); }, 3.0f, kStep);
  ASSERT_EQ(enemy->CurrentStrategy(), St::RotateTowards) << "the first decision was paid";
  enemy->staminaDeltaRecovery = 0;
  struct Case {
    float stamina;
    bool moves;
    St after;
  } cases[] = {{24.9f, false, St::RotateTowards}, {25.0f, true, St::MoveTowardsAdvanced}, {30.0f, true, St::RotateTowards}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamina);
    enemy->SetStamina(c.stamina);
    enemy->ScheduleNextDecision(0);
    a.engine.Tick(kStep);
    EXPECT_EQ(enemy->IsPrepping() || enemy->IsSlashing(), c.moves);
    EXPECT_FLOAT_EQ(enemy->Stamina(), c.moves ? c.stamina - 25.0f : c.stamina);
    EXPECT_EQ(enemy->CurrentStrategy(), c.after);
    EXPECT_GE(enemy->EnemyDecisionTimer(), 1.4f - kStep) << "a fresh interval either way";
    a.RunUntil([enemy] { return !enemy->IsPrepping() && !enemy->IsSlashing(); }, 3.0f, kStep);
  }
}

TEST(EnemyDecisions, StillAndDeadEnemiesPayButNeverSlash) {
  struct Case {
    const char* name;
    EnemyKind kind;
    bool dead;
  } cases[] = {{"still", EnemyKind::StillDummy, false}, {"dead charger", EnemyKind::Charger, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena a(kStep);
    a.Player();
    S* enemy = a.Enemy(c.kind, {0, 0.6f, 8});
    a.engine.Tick(kStep);
    if (c.dead) {
      enemy->SetDead();
      enemy->SetRagdoll(true);
    }
    float lowest = enemy->Stamina();
    bool slashed = false;
    for (int i = 0; i < 500; ++i) {
      a.engine.Tick(kStep);
      lowest = std::min(lowest, enemy->Stamina());
      slashed = slashed || enemy->IsSlashing();
    }
    EXPECT_LT(lowest, enemy->maxStamina - 20.0f) << "decisions are paid for";
    EXPECT_FALSE(slashed);
  }
}

TEST(EnemyDecisions, MovesAimAtThePlayerThroughTheEnemysTurn) {
  // The player stands at the origin; the lunge after a MoveTowards slash carries the enemy
  // towards it, a Retreat away, whatever way the enemy faces. An enemy that has given up
  // keeping away lunges at the player on its retreats too.
  struct Case {
    glm::vec3 enemyAt;
    float yaw;
    St strategy;
    float sign;  // +1 towards the player, -1 away
    bool givenUp = false;
  } cases[] = {
      {{0, 0.6f, 6}, 180, St::MoveTowards, 1},  {{0, 0.6f, 6}, 0, St::MoveTowards, 1},
      {{5, 0.6f, 1}, 30, St::MoveTowards, 1},   {{-4, 0.6f, -4}, 100, St::MoveTowards, 1},
      {{5, 0.6f, 1}, -60, St::Retreat, -1},     {{0, 0.6f, 6}, 180, St::Retreat, -1},
      {{0, 0.6f, 6}, 180, St::RetreatAdvanced, -1},
      {{5, 0.6f, 1}, -60, St::Retreat, 1, true}, {{0, 0.6f, 6}, 180, St::RetreatAdvanced, 1, true},
      {{0, 0.6f, 6}, 180, St::MoveTowards, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enemyAt.x << "," << c.enemyAt.z << " yaw " << c.yaw << " strategy "
                                    << static_cast<int>(c.strategy) << (c.givenUp ? " given up" : ""));
    Arena a(kStep);
    a.Player();
    S* enemy = a.Enemy(EnemyKind::StillDummy, c.enemyAt, c.yaw);
    a.engine.Tick(kStep);
    enemy->globalStrategy = c.strategy;
    enemy->SetCurrentStrategy(c.strategy);
    if (c.givenUp) enemy->GiveUpKeepingAway();
    enemy->AddNewMoveAccordingToStrategy();
    a.RunUntil([enemy] { return enemy->IsSlashing(); }, 3.0f, kStep);
    a.RunUntil([enemy] { return !enemy->IsSlashing(); }, 3.0f, kStep);
    glm::vec3 toPlayer = a.player->GetTransform().Position() - enemy->GetTransform().Position();
    toPlayer.y = 0;
    const glm::vec3 lunge = -enemy->AntiInertiaForce();
    EXPECT_GT(glm::dot(glm::normalize(lunge), glm::normalize(toPlayer)) * c.sign, 0.97f);
  }
}

TEST(EnemyDecisions, ARandomMoveIsAUnitSlash) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    Arena a(kStep);
    a.engine.GetRandom().Seed(seed);
    a.Player();
    S* enemy = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, 8});
    a.engine.Tick(kStep);
    enemy->SetCurrentStrategy(St::Random);
    enemy->AddNewMoveAccordingToStrategy();
    a.RunUntil([enemy] { return enemy->IsSlashing(); }, 3.0f, kStep);
    // The preparation has carried the sword to the move's start, -d; the slash's first step
    // has already taken it one frame's travel (0.04) back towards the centre.
    EXPECT_NEAR(std::hypot(enemy->SwordPosition().x, enemy->SwordPosition().y), 0.96f, 0.01f) << seed;
  }
}

// Both obstacles throw the player back with the same speed and spin; only the wall plays a bump
// sound, and only once.
TEST(StickmanContacts, BouncesOffWallsAndBodies) {
  struct Case {
    const char* name;
    bool wall;  // else another stickman's root
    size_t bumps;
  } cases[] = {{"wall", true, 1}, {"stickman", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena a(kStep);
    S* p = a.Player();
    if (c.wall) a.Wall({0, 1.5f, 1.5f}, {10, 3, 0.4f});
    else a.Enemy(EnemyKind::StillDummy, {0, 0.6f, 1.5f});
    a.engine.Tick(kStep);
    p->NewImpulseAdded({0, 0, 3}, glm::vec3(0));
    // RunUntil stops at its limit without failing, so a bounce that never came shows up in the
    // velocity check below.
    a.RunUntil([p] { return p->GetRigidBody()->Velocity().z < 0; }, 1.0f, kStep);
    // Straight back at wallBounceMultiplier, spinning at wallRandomTorqueMultiplier.
    EXPECT_NEAR(p->GetRigidBody()->Velocity().z, -p->wallBounceMultiplier, 0.1f);
    EXPECT_NEAR(p->GetRigidBody()->AngularVelocity().y, p->wallRandomTorqueMultiplier, 0.2f);
    EXPECT_EQ(a.fake->CountClips(FighterClipList::WallBumps), c.bumps);
  }
}

}  // namespace
}  // namespace fb
