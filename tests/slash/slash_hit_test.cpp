// What a slash volume's contacts mean, on real stickmen and the real physics: the hit table,
// parries between two swinging swords, slashes into walls, pushes on struck bones and slow
// motion after a kill.
#include <vector>

#include <gtest/gtest.h>

#include "spawning/snowball_template.h"
#include "fighter/stickman_animator.h"
#include "fighter/stickman_arena.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "slash/slash_mesh_controller.h"

namespace fb {
namespace {

using S = StickmanGeneralController;
using Arena = test::StickmanArena;
// Every arena here is built with this step, and the restored fixedDeltaTime of 0.01 in the slow
// motion test is the same value, so changing one means changing the other.
constexpr float kStep = 0.01f;

// The armature's first child, which the next test calls the pelvis. Any bone would need its own
// Collider, as a null here is caught only by the table test's ASSERT_NE.
Collider* BoneCollider(S& s) { return s.armature->Children()[0]->GetComponent<Collider>(); }
Collider* WeaponCollider(S& s) { return s.GetSlashMeshController()->colliders[0].Get(); }

// Contacts are made by calling OnTriggerEnter by hand, one per case, so the result depends on the
// striker, the target and the flags alone and not on how a swing flies.
TEST(SlashHits, TheTableDecidesInOrder) {
  enum class Striker { Player, Enemy };
  enum class Target { EnemyBone, OwnBone, OtherEnemyBone, PlayerBone, EnemyWeapon, OtherEnemyWeapon, PlayerWeapon, Wall, Snowball };
  enum class Flag { None, Parried, HitWall };
  // State after the contact, not the change it made: a case that begins with Flag::Parried expects
  // parried to be true although this contact parried nothing.
  struct Outcome {
    int deaths;
    bool parried, hitWall;
    int snowballs;
  };
  struct Case {
    const char* name;
    Striker striker;
    Target target;
    // Set on the striker's volume before the contact, as if an earlier contact of the same slash
    // had already been stopped.
    Flag flag;
    Outcome expected;
  } cases[] = {
      {"player strikes an enemy bone", Striker::Player, Target::EnemyBone, Flag::None, {1, false, false, 0}},
      {"player strikes its own bone", Striker::Player, Target::OwnBone, Flag::None, {0, false, false, 0}},
      {"enemy strikes the player's bone", Striker::Enemy, Target::PlayerBone, Flag::None, {1, false, false, 0}},
      {"enemy strikes another enemy", Striker::Enemy, Target::OtherEnemyBone, Flag::None, {0, false, false, 0}},
      {"player strikes an enemy sword", Striker::Player, Target::EnemyWeapon, Flag::None, {0, true, false, 0}},
      {"enemy strikes the player's sword", Striker::Enemy, Target::PlayerWeapon, Flag::None, {0, true, false, 0}},
      {"enemy strikes another enemy's sword", Striker::Enemy, Target::OtherEnemyWeapon, Flag::None, {0, false, false, 0}},
      {"player strikes a wall", Striker::Player, Target::Wall, Flag::None, {0, false, true, 0}},
      {"a parried slash no longer kills", Striker::Player, Target::EnemyBone, Flag::Parried, {0, true, false, 0}},
      {"a walled slash no longer parries", Striker::Player, Target::EnemyWeapon, Flag::HitWall, {0, false, true, 0}},
      {"a parried slash still cuts snowballs", Striker::Player, Target::Snowball, Flag::Parried, {0, true, false, 1}},
      {"an enemy's slash cuts snowballs too", Striker::Enemy, Target::Snowball, Flag::None, {0, false, false, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new arena for each case keeps deaths, parries and EnemiesSlashed counting from zero.
    Arena a(kStep);
    S* player = a.Player();
    S* enemy = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, 6});
    // A second dummy gives the enemy striker a target that is neither itself nor the player.
    S* other = a.Enemy(EnemyKind::StillDummy, {4, 0.6f, 6});
    Entity* wall = a.Wall({0, 1.5f, -8}, {10, 3, 0.4f});
    Entity* snowball = a.engine.Instantiate(MakeSnowballTemplate(), glm::vec3(-4, 2, 4));
    a.engine.Tick(kStep);
    S* striker = c.striker == Striker::Player ? player : enemy;
    SlashMeshController* smc = striker->GetSlashMeshController();
    // No slash is under way, so the plane is given by hand. The third argument is the direction in
    // which struck bones are pushed, as the next test measures.
    smc->SetPlane(glm::vec3(0, 1, 2), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1));
    smc->ParriedOnCurrentSlash = c.flag == Flag::Parried;
    smc->HitWallOnCurrentSlash = c.flag == Flag::HitWall;
    Collider* target = nullptr;
    switch (c.target) {
      case Target::EnemyBone: target = BoneCollider(*enemy); break;
      // Taken from the striker, not the player, so that the case stays right for either side.
      case Target::OwnBone: target = BoneCollider(*striker); break;
      case Target::OtherEnemyBone: target = BoneCollider(*other); break;
      case Target::PlayerBone: target = BoneCollider(*player); break;
      case Target::EnemyWeapon: target = WeaponCollider(*enemy); break;
      case Target::OtherEnemyWeapon: target = WeaponCollider(*other); break;
      case Target::PlayerWeapon: target = WeaponCollider(*player); break;
      case Target::Wall: target = wall->GetComponent<Collider>(); break;
      case Target::Snowball: target = snowball->GetComponent<Collider>(); break;
    }
    ASSERT_NE(target, nullptr);
    smc->OnTriggerEnter(*target);
    EXPECT_EQ(static_cast<int>(a.session->deaths.size()), c.expected.deaths);
    EXPECT_EQ(smc->ParriedOnCurrentSlash, c.expected.parried);
    // The flag alone can't tell a new parry from an old one. Striking an enemy sword with
    // Flag::None gives 1; a slash that starts out parried still ends with the flag true but gives
    // 0.
    EXPECT_EQ(a.session->parries, c.expected.parried && c.flag != Flag::Parried ? 1 : 0) << "a parry is reported once";
    EXPECT_EQ(smc->HitWallOnCurrentSlash, c.expected.hitWall);
    EXPECT_EQ(static_cast<int>(a.session->snowballs.size()), c.expected.snowballs);
    // Kills and cut snowballs share this counter: the parried slash that cuts a snowball expects 0
    // + 1 = 1.
    EXPECT_EQ(smc->EnemiesSlashed, c.expected.deaths + c.expected.snowballs);
  }
}

TEST(SlashHits, BonesOfLivingAndDeadStickmen) {
  Arena a(kStep);
  S* player = a.Player();
  S* enemy = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, 2.5f});
  a.engine.Tick(kStep);
  SlashMeshController* smc = player->GetSlashMeshController();
  // Unit length, so the expected change of velocity further down is simply this times
  // swordImpulseMultiplier.
  const glm::vec3 push(0, 0, 1);
  smc->SetPlane(glm::vec3(0, 1, 2), glm::vec3(1, 0, 0), push);
  Entity* pelvis = enemy->armature->Children()[0];
  Entity* head = enemy->GetAnimator()->bones[StickmanAnimator::Head].Get();
  ASSERT_TRUE(head);

  // The first bone kills: both effects, the sound and the death.
  smc->OnTriggerEnter(*pelvis->GetComponent<Collider>());
  EXPECT_TRUE(enemy->IsDead());
  EXPECT_TRUE(player->EnemyDamagedOnCurrentSlash());
  EXPECT_EQ(a.session->deaths.size(), 1u);
  EXPECT_EQ(a.fake->EffectsOf(FighterEffect::BloodSplash).size(), 1u);
  ASSERT_EQ(a.fake->EffectsOf(FighterEffect::BodyClash).size(), 1u);
  EXPECT_TRUE(a.fake->EffectsOf(FighterEffect::BodyClash)[0]->played);
  EXPECT_EQ(a.fake->CountClips(FighterClipList::RagdollHits), 1u);
  EXPECT_EQ(smc->EnemiesSlashed, 1);

  // A second bone of the now dead stickman only gets its push.
  RigidBody* headBody = head->GetComponent<RigidBody>();
  // The push is measured as a change of velocity, which needs a body that the physics moves and
  // not one that the animation places.
  ASSERT_FALSE(headBody->IsKinematic()) << "a ragdoll bone";
  // The ragdoll may already be moving from the first hit, so only the difference across the second
  // contact is compared.
  const glm::vec3 before = headBody->Velocity();
  // Cleared so that the check after the second contact can't pass on the value left by the first.
  player->SetEnemyDamagedOnCurrentSlash(false);
  smc->OnTriggerEnter(*head->GetComponent<Collider>());
  EXPECT_TRUE(player->EnemyDamagedOnCurrentSlash());
  EXPECT_LT(glm::distance(headBody->Velocity() - before, push * smc->swordImpulseMultiplier), 1e-4f);
  EXPECT_EQ(a.session->deaths.size(), 1u);
  // Still the blood splash and the body clash of the first contact; the second adds neither.
  EXPECT_EQ(a.fake->effects.size(), 2u);
  EXPECT_EQ(a.fake->CountClips(FighterClipList::RagdollHits), 1u);
  EXPECT_EQ(smc->EnemiesSlashed, 1);
}

// Unlike the tests above, the contacts here come from the physics as the two swings run.
TEST(SlashHits, TwoSwordsSwungAtOnceParryAndPushBothBack) {
  Arena a(kStep);
  S* player = a.Player();
  // Near enough that the two bands meet as they fly out, before either reaches a body.
  S* enemy = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, 2.0f});
  a.engine.Tick(kStep);
  // Both chop forward from the top at once, without a preparation.
  for (S* s : {player, enemy}) {
    // The sword must be at the top before the move is added, as the downward move (0, -1) starts
    // from there.
    s->PlaceSword({0, 1});
    s->NewComboMoveAdded(WeaponMove(glm::vec2(0, -1)));
    ASSERT_TRUE(s->IsSlashing());
  }
  // Five steps of 0.01 s: long enough for the bands to meet, short enough that most of the
  // push-back speed remains to be measured.
  a.Run(0.05f, kStep);
  EXPECT_TRUE(player->GetSlashMeshController()->ParriedOnCurrentSlash);
  EXPECT_TRUE(enemy->GetSlashMeshController()->ParriedOnCurrentSlash);
  // Each is pushed straight away from the other at parryHitImpulseMultiplier.
  EXPECT_LT(player->GetRigidBody()->Velocity().z, -0.8f * player->parryHitImpulseMultiplier);
  // The player stands at z = 0 and the enemy at z = 2, so away means negative z for the player and
  // positive for the enemy. The factor 0.8 leaves room for speed lost since the clash.
  EXPECT_GT(enemy->GetRigidBody()->Velocity().z, 0.8f * enemy->parryHitImpulseMultiplier);
  // The clash shows 1.5 units above the point halfway between them, once per side.
  const auto clashes = a.fake->EffectsOf(FighterEffect::ParryClash);
  ASSERT_EQ(clashes.size(), 2u);
  for (const auto* fx : clashes) {
    EXPECT_TRUE(fx->played);
    // The fighters stand at height 0.6, so the clash is expected at 2.1.
    EXPECT_NEAR(fx->entity->GetTransform().Position().y, 0.6f + 1.5f, 0.02f);
    EXPECT_NEAR(fx->entity->GetTransform().Position().z, 2.0f * 0.5f, 0.05f);
  }
  EXPECT_EQ(a.fake->CountClips(FighterClipList::Parries), 2u);
  EXPECT_EQ(a.session->parries, 2) << "each side's slash was stopped";

  // Both slashes must be over before the braking is checked; the 2 s only bound the wait.
  a.RunUntil([&] { return !player->IsSlashing() && !enemy->IsSlashing(); }, 2.0f, kStep);
  EXPECT_FALSE(player->IsDead());
  EXPECT_FALSE(enemy->IsDead());
  // No lunge at the end: the braking still runs against the parry's push-back.
  EXPECT_GT(player->AntiInertiaForce().z, 0.0f);
  EXPECT_LT(enemy->AntiInertiaForce().z, 0.0f);
  // They began 2.0 apart, so the parry must have opened the gap by more than 0.6.
  EXPECT_GT(glm::distance(player->GetTransform().Position(), enemy->GetTransform().Position()), 2.6f);
}

TEST(SlashHits, ASlashIntoAWallBouncesTheFighterBack) {
  Arena a(kStep);
  S* player = a.Player();
  // Where the band stands as the slash begins.
  a.Wall({0, 1.5f, 1.2f}, {10, 3, 0.4f});
  a.engine.Tick(kStep);
  player->PlaceSword({0, 1});
  player->NewComboMoveAdded(WeaponMove(glm::vec2(0, -1)));
  a.Run(0.05f, kStep);
  SlashMeshController* smc = player->GetSlashMeshController();
  EXPECT_TRUE(smc->HitWallOnCurrentSlash);
  // Away from the struck point, which stands a unit above the feet: mostly backwards.
  EXPECT_LT(player->GetRigidBody()->Velocity().z, -0.7f * player->wallHitImpulseMultiplier);
  const auto clashes = a.fake->EffectsOf(FighterEffect::ParryClash);
  // The wall is centred at z = 1.2 and 0.4 deep, so it spans 1.0 to 1.4. Seen from 1.85, its
  // nearest point lies on the far face, at 1.4.
  ASSERT_EQ(clashes.size(), 1u);
  // At the wall's point nearest the volume's own position (1.85 ahead, beyond the wall), with
  // no lift.
  EXPECT_NEAR(clashes[0]->entity->GetTransform().Position().z, 1.4f, 0.02f);
  EXPECT_EQ(a.fake->CountClips(FighterClipList::WallHits), 1u);
  a.RunUntil([&] { return !player->IsSlashing(); }, 2.0f, kStep);
  EXPECT_GT(player->AntiInertiaForce().z, 0.0f) << "no forward lunge into the wall";
  EXPECT_LT(player->GetTransform().Position().z, -0.2f);
}

// The kill comes from a swipe played through to a hit, not from a contact made by hand.
TEST(SlashHits, SlowMotionAfterARealKill) {
  struct Case {
    // 1 and 0 take the chance out of the draw, so each case has a single possible result.
    float probability;
    // With a slow motion already running, even a certain draw must not start a second one.
    bool alreadyRunning;
    bool starts;
  } cases[] = {{1.0f, false, true}, {0.0f, false, false}, {1.0f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.probability << (c.alreadyRunning ? " during a slow motion" : ""));
    Arena a(kStep);
    a.session->slomoProbability = c.probability;
    a.session->SlomoInProgress = c.alreadyRunning;
    a.Player();
    S* enemy = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, 1.3f});
    a.Run(0.1f);
    a.Swipe({270, 600}, {270, 400});
    // Stops as soon as the enemy is dead, so the time scale is read while a slow motion that has
    // just begun is still running.
    a.RunUntil([&] { return enemy->IsDead(); }, 2.0f, 1.0f / 60.0f);
    ASSERT_TRUE(enemy->IsDead());
    Time& time = a.engine.GetTime();
    EXPECT_EQ(time.timeScale, c.starts ? 0.25f : 1.0f);
    EXPECT_EQ(a.fake->slomoModes.size(), c.starts ? 1u : 0u);
    EXPECT_EQ(a.session->slowMotions, c.starts ? 1 : 0);
    if (!c.starts) continue;
    // The fixed step shrinks with the time scale, 0.01 * 0.25 = 0.0025, which keeps the number of
    // physics steps per real second unchanged.
    EXPECT_FLOAT_EQ(time.fixedDeltaTime, 0.0025f);
    EXPECT_TRUE(a.session->SlomoInProgress);
    // 2.1 s at a scale of 0.25 advance scaled time by 0.525 s, just past the half second.
    a.Run(2.1f, 1.0f / 60.0f);  // 0.5 s of scaled time
    EXPECT_FALSE(a.session->SlomoInProgress);
    EXPECT_EQ(time.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(time.fixedDeltaTime, 0.01f);
    // One switch on and one off, in that order; a repeated or missing call would change the list.
    EXPECT_EQ(a.fake->slomoModes, (std::vector<bool>{true, false}));
  }
}

}  // namespace
}  // namespace fb
