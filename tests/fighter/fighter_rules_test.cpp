/*
 * Checks the arithmetic of a fight on plain numbers, with no engine, scene or physics running:
 * preparation times, cut and swipe directions, the enemies' aim and choice of strategy, the
 * slow-motion chance and the table of colliding layers. Rows of cases sit on and beside the
 * boundaries where a rule changes its answer, and the tests share no state. The moves lie in a
 * plane where x is sideways and y = -1 maps to forward on the ground, so an aim of (0, -1) means
 * straight ahead.
 */
#include "fighter/fighter_rules.h"

#include <cmath>

#include <gtest/gtest.h>

#include "fighter/layer_setup.h"
#include "platform/core/math_util.h"
#include "slash/slash_mesh_controller.h"

namespace fb {
namespace {

using S = StickmanGeneralController;
using St = S::EnemyAttackStrategy;
namespace r = fighter_rules;

// A move built from a direction alone is symmetric about the centre, from -d to d. One built from
// two points keeps their plain difference, not a unit vector: (-1, 0) - (1, 0) = (-2, 0).
TEST(WeaponMoveRules, ConstructorsAndPreparationTimes) {
  WeaponMove right(glm::vec2(1, 0));
  EXPECT_EQ(right.startPos, glm::vec2(-1, 0));
  EXPECT_EQ(right.endPos, glm::vec2(1, 0));
  WeaponMove prep(glm::vec2(1, 0), glm::vec2(-1, 0));
  EXPECT_EQ(prep.direction, glm::vec2(-2, 0));
  struct Case {
    glm::vec2 from, to;
    float seconds;
  } cases[] = {
      {{0, 0}, {-1, 0}, 0.5f},  // centre to a unit start: half the full time
      {{1, 0}, {-1, 0}, 1.0f},  // a full reversal
      {{1, 0}, {1, 0}, 0.0f},   // chained move whose start is the last end: no time at all
      {{0, 0}, {0, 0}, 0.0f},   // a tap
  };
  // The time grows with the distance to cover, and a distance of 2, right across the plane, costs
  // the full time. From (0, 0) to (-1, 0) the distance is 1, so 1.0 * 1 / 2 = 0.5.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(r::PreparationTime(1.0f, c.from, c.to), c.seconds);
}

TEST(WeaponMoveRules, GroundDirectionAndVolumeAxes) {
  struct Case {
    glm::vec2 d;
    glm::vec3 ground;
  } cases[] = {{{1, 0}, {1, 0, 0}}, {{0, -1}, {0, 0, 1}}, {{0, 1}, {0, 0, -1}}, {{0, 0}, {0, 0, 0}}};
  for (const Case& c : cases) {
    // The plane's y becomes the opposite z, and a tap stays a zero vector.
    EXPECT_EQ(r::GroundDirection(c.d), c.ground);
    // The volume's own axes in the stickman's frame: x forward, y along the move.
    const float a = r::PlaneAngleDegrees(c.d);
    // The tap (0, 0) passes through here too, so its angle has to be a finite number: a NaN would
    // fail both distance checks.
    const glm::quat q = EulerToQuat(r::SlashVolumeEuler(a));
    const float ar = glm::radians(a);
    const glm::vec3 x = q * glm::vec3(1, 0, 0), y = q * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(x, glm::vec3(0, 0, 1)), 0.0f, 1e-4f) << c.d.x << "," << c.d.y;
    EXPECT_NEAR(glm::distance(y, glm::vec3(std::cos(ar), std::sin(ar), 0)), 0.0f, 1e-4f) << c.d.x << "," << c.d.y;
  }
}

TEST(WeaponMoveRules, ACutAlwaysHasADirection) {
  const struct {
    glm::vec2 move, travel, cut;
  } cases[] = {
      {{0, 1}, {1, 0}, {0, 1}},      // a swipe cuts its own way
      {{0, 0}, {-3, 4}, {-.6f, .8f}},  // a tap: the way the sword went
      {{0, 0}, {0, 0}, {1, 0}},      // a tap before the sword ever moved: the volume's axis
  };
  for (const auto& c : cases) {
    // The travel (-3, 4) has length 5 and comes back as (-0.6, 0.8). With both inputs zero there
    // is no length to divide by, so a fixed axis has to be returned.
    const glm::vec2 n = r::CutDirection(c.move, c.travel);
    EXPECT_NEAR(glm::distance(n, c.cut), 0.0f, 1e-5f) << c.move.x << "," << c.move.y;
  }
}

TEST(SwipeRules, ArrowPointsAlongTheSwipe) {
  for (glm::vec2 n : {glm::vec2(0, 1), glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, -1), glm::normalize(glm::vec2(1, 1))}) {
    // Two axes are checked because one alone would leave the roll about it free: forward follows
    // the swipe while up stays on -z.
    const glm::quat q = EulerToQuat(r::ArrowEuler(r::ArrowAngleDegrees(n)));
    EXPECT_NEAR(glm::distance(q * glm::vec3(0, 0, 1), glm::vec3(n, 0)), 0.0f, 1e-4f) << n.x << "," << n.y;
    EXPECT_NEAR(glm::distance(q * glm::vec3(0, 1, 0), glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
  }
  // A swipe this short counts as none and gives exactly zero, not a unit vector made from jitter.
  EXPECT_EQ(r::SwipeUnit(glm::vec2(0.000001f, 0)), glm::vec2(0));
}

// The values fit two parabolas meeting at 0.5: 2t² before it, so 0.25 gives 0.125, and 1 - 2(1 -
// t)² after it, so 0.75 gives 1 - 0.125 = 0.875.
TEST(IntroRules, EaseInOut) {
  EXPECT_FLOAT_EQ(r::IntroEase(0.25f), 0.125f);
  EXPECT_FLOAT_EQ(r::IntroEase(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(r::IntroEase(0.75f), 0.875f);
  EXPECT_LT(r::IntroEase(1.02f), 1.0f);  // past the end it falls a hair short
}

// MoveTowards aims at (sin θ, -cos θ) and Retreat the opposite way. RotateTowards does the same up
// to a quarter turn, as at 80 degrees, but beyond it goes purely sideways on the side of the
// angle's sign, so 180 and -180 differ. The Advanced strategies go sideways while the distance is
// within the limit, 2.0 included.
TEST(EnemyRules, GeometryTable) {
  const float deg = S::TwoPiDividedByThreeSixty;
  struct Case {
    St strategy;
    float thetaDeg, dist;
    glm::vec2 d;
  } cases[] = {
      {St::MoveTowards, 0, 5, {0, -1}},
      {St::Retreat, 0, 5, {0, 1}},
      {St::RotateTowards, 100, 5, {1, 0}},
      {St::MoveTowards, 100, 5, {0.9848f, 0.1736f}},
      {St::RotateTowards, 80, 5, {0.9848f, -0.1736f}},
      {St::RotateTowards, -100, 5, {-1, 0}},
      {St::RotateTowards, 180, 5, {1, 0}},
      {St::RotateTowards, -180, 5, {-1, 0}},
      {St::MoveTowards, 180, 5, {0, 1}},
      {St::MoveTowardsAdvanced, 30, 2.0f, {1, 0}},
      {St::MoveTowardsAdvanced, 0, 2.01f, {0, -1}},
      {St::RetreatAdvanced, -30, 2.0f, {-1, 0}},
      {St::RetreatAdvanced, 0, 2.01f, {0, 1}},
  };
  for (const Case& c : cases) {
    // Angles go in as radians, and the last argument is the distance limit of the Advanced
    // strategies.
    auto d = r::AimedDirection(c.strategy, c.thetaDeg * deg, c.dist, 2.0f);
    ASSERT_TRUE(d.has_value());
    EXPECT_NEAR(d->x, c.d.x, 1e-3f) << static_cast<int>(c.strategy) << " at " << c.thetaDeg;
    EXPECT_NEAR(d->y, c.d.y, 1e-3f) << static_cast<int>(c.strategy) << " at " << c.thetaDeg;
  }
  // These two have no aim at the player, so a caller must test the result before using it.
  EXPECT_FALSE(r::AimedDirection(St::Still, 0, 1, 2).has_value());
  EXPECT_FALSE(r::AimedDirection(St::RandomGlobal, 0, 1, 2).has_value());
}

// The sign matches the aim table, where a positive angle gives a positive x. The vector to the
// player need not be of unit length, as the last row shows.
TEST(EnemyRules, AngleToPlayerIsPositiveToTheRight) {
  EXPECT_NEAR(r::AngleToPlayer({0, 0, 1}, {1, 0, 0}), 1.5707964f, 1e-5f);
  EXPECT_NEAR(r::AngleToPlayer({0, 0, 1}, {-1, 0, 0}), -1.5707964f, 1e-5f);
  EXPECT_NEAR(r::AngleToPlayer({0, 0, 1}, {0, 0, 3}), 0.0f, 1e-5f);
}

TEST(EnemyRules, WeightedPick) {
  struct Case {
    std::vector<float> w;
    float r;
    St expected;
  } cases[] = {
      {{1, 0, 0, 0}, 0.0f, St::Random},
      {{1, 0, 0, 0}, 0.999f, St::Random},
      {{1, 0, 0, 0}, 1.0f, St::MoveTowardsAdvanced},  // a boundary draw goes to the later one
      {{0, 0, 0, 1}, 0.0f, St::MoveTowardsAdvanced},
      {{0, 0, 0, 0}, 0.0f, St::MoveTowardsAdvanced},
      {{1, 1, 1, 1}, 1.5f, St::RotateTowards},
      {{1, 1, 1, 1}, 2.0f, St::MoveTowards},
  };
  // The draw is in the weights' own units, not 0 to 1, and takes the first entry whose running sum
  // exceeds it: with four ones, 1.5 is below 1 + 1 and gives the second. When no sum exceeds the
  // draw, the last entry is the fallback, even at weight zero.
  for (const Case& c : cases) EXPECT_EQ(r::PickWeighted(c.r, c.w), c.expected) << c.r;
}

TEST(EnemyRules, StrategyCycles) {
  struct Case {
    St global;
    std::vector<St> sequence;
  } cases[] = {
      {St::InterchangeMoveAndRotate, {St::MoveTowards, St::RotateTowards, St::MoveTowards}},
      {St::InterchangeMoveAdvancedAndRotate, {St::MoveTowardsAdvanced, St::RotateTowards, St::MoveTowardsAdvanced}},
      {St::InterchangeMoveAdvancedAndRetreat, {St::MoveTowardsAdvanced, St::Retreat, St::MoveTowardsAdvanced}},
      {St::InterchangeMoveAdvancedAndRetreatAndRotate,
       {St::MoveTowardsAdvanced, St::Retreat, St::RotateTowards, St::MoveTowardsAdvanced}},
      {St::InterchangeMoveAdvancedAndRetreatAdvancedAndRotate,
       {St::MoveTowardsAdvanced, St::RetreatAdvanced, St::RotateTowards, St::MoveTowardsAdvanced}},
      {St::Still, {St::Still, St::Still}},
      {St::Retreat, {St::Retreat, St::Retreat}},
  };
  for (const Case& c : cases) {
    St s = r::FirstStrategy(c.global);
    for (St expected : c.sequence) {
      EXPECT_EQ(s, expected) << static_cast<int>(c.global);
      // The next step depends only on the global strategy and the current one, so each cycle is
      // followed by feeding the answer back in. A strategy that is no cycle returns itself.
      s = r::NextStrategy(c.global, s);
    }
  }
}

TEST(SlashRules, SlowMotionThresholds) {
  struct Case {
    float p, draw;
    bool slomo;
  } cases[] = {{0.04f, 0.0f, false}, {0.96f, 0.99f, true}, {0.05f, 0.04f, true}, {0.05f, 0.06f, false},
               {0.95f, 0.96f, false}, {0.5f, 0.49f, true}, {0.5f, 0.5f, false}};
  // Below 0.05 slow motion never comes and above 0.95 it comes whatever the draw; from 0.05 to
  // 0.95 the draw must be strictly less than the probability.
  for (const Case& c : cases) EXPECT_EQ(SlashMeshController::SlomoWanted(c.p, c.draw), c.slomo) << c.p << " " << c.draw;
}

TEST(LayerTable, WhoMeetsWhom) {
  const LayerMatrix m = MakeGameLayerMatrix();
  struct Case {
    int a, b;
    bool meet;
  } cases[] = {
      {S::LAYER_WEAPON_PLAYER, S::LAYER_ENEMY_RAGDOLL_BONE, true}, {S::LAYER_WEAPON_PLAYER, S::LAYER_PLAYER_RAGDOLL_BONE, false},
      {S::LAYER_WEAPON_ENEMY, S::LAYER_PLAYER_RAGDOLL_BONE, true},  {S::LAYER_WEAPON_ENEMY, S::LAYER_ENEMY_RAGDOLL_BONE, false},
      {S::LAYER_WEAPON_PLAYER, S::LAYER_WEAPON_ENEMY, true},        {S::LAYER_WEAPON_ENEMY, S::LAYER_WEAPON_ENEMY, false},
      {S::LAYER_WEAPON_PLAYER, S::LAYER_DEFAULT, true},             {S::LAYER_WEAPON_PLAYER, S::LAYER_ENEMY_SLICEABLE, true},
      {S::LAYER_PLAYER, S::LAYER_ENEMY_RAGDOLL, true},              {S::LAYER_PLAYER, S::LAYER_PLAYER_RAGDOLL_BONE, false},
      {S::LAYER_ENEMY_RAGDOLL, S::LAYER_ENEMY_RAGDOLL_BONE, false}, {S::LAYER_ENEMY_RAGDOLL, S::LAYER_ENEMY_SLICEABLE, true},
      {S::LAYER_DEAD, S::LAYER_DEFAULT, true},                      {S::LAYER_DEAD, S::LAYER_WEAPON_PLAYER, false},
      {S::LAYER_DEAD, S::LAYER_WEAPON_ENEMY, false},                {S::LAYER_DEAD, S::LAYER_DEAD, false},
      {S::LAYER_ENEMY_RAGDOLL_BONE, S::LAYER_DEFAULT, true},        {S::LAYER_PLAYER, S::LAYER_WEAPON_ENEMY, false},
      // The camera triggers hear of the player's root body and of nothing else.
      {LAYER_CAMERA_TRIGGER, S::LAYER_PLAYER, true},                {LAYER_CAMERA_TRIGGER, S::LAYER_PLAYER_RAGDOLL_BONE, false},
      {LAYER_CAMERA_TRIGGER, S::LAYER_DEAD, false},                 {LAYER_CAMERA_TRIGGER, S::LAYER_ENEMY_RAGDOLL, false},
      {LAYER_CAMERA_TRIGGER, S::LAYER_ENEMY_RAGDOLL_BONE, false},   {LAYER_CAMERA_TRIGGER, S::LAYER_WEAPON_PLAYER, false},
      {LAYER_CAMERA_TRIGGER, S::LAYER_WEAPON_ENEMY, false},         {LAYER_CAMERA_TRIGGER, S::LAYER_ENEMY_SLICEABLE, false},
      {LAYER_CAMERA_TRIGGER, S::LAYER_DEFAULT, false},              {LAYER_CAMERA_TRIGGER, LAYER_CAMERA_TRIGGER, false},
  };
  // Both orders are asked, since a pair must get the same answer whichever layer is named first.
  for (const Case& c : cases) {
    EXPECT_EQ(m.Collides(c.a, c.b), c.meet) << c.a << " vs " << c.b;
    EXPECT_EQ(m.Collides(c.b, c.a), c.meet) << c.b << " vs " << c.a;
  }
}

}  // namespace
}  // namespace fb
