// Sword moves of a real stickman on the real physics: timings, the slash plane and volume,
// the sweep of the volume's colliders, the lunge, queued moves, taps and dead fighters.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "fighter/stickman_arena.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "slash/slash_mesh_controller.h"

namespace fb {
namespace {

using S = StickmanGeneralController;
using Arena = test::StickmanArena;
constexpr float kStep = 0.01f;
// A slash covers 2 units in 0.5 s: its last step may overshoot the end by one frame's travel.
constexpr float kSlashOvershoot = 4.0f * kStep + 1e-3f;

float Dist(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b); }

// The slash collider that is on, or null.
Collider* EnabledSlashCollider(S& s) {
  Collider* on = nullptr;
  for (auto& c : s.GetSlashMeshController()->colliders) {
    if (c && c->Enabled()) {
      EXPECT_EQ(on, nullptr) << "two slash colliders on at once";
      on = c.Get();
    }
  }
  return on;
}

TEST(StickmanMoves, RightDownAndUpMovesFromTheCentre) {
  // P, N and the lunge in world axes. Turned a quarter to the right, the stickman's forward is
  // world +x and its right is world -z.
  struct Case {
    const char* name;
    float yaw;
    glm::vec2 d;
    glm::vec3 plane, normal, lunge;
    float spin;
  } cases[] = {
      {"right", 0, {1, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1},
      {"down", 0, {0, -1}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, 0},
      {"up", 0, {0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}, 0},
      {"left", 0, {-1, 0}, {-1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, -1},
      {"right, turned", 90, {1, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, -1}, 1},
      {"down, turned", 90, {0, -1}, {1, 0, 0}, {0, 0, -1}, {1, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena a(kStep);
    S* p = a.Player({0, 0.6f, 0}, c.yaw);
    a.engine.Tick(kStep);
    ASSERT_FLOAT_EQ(p->SwordPosition().x, 0.0f);
    p->NewComboMoveAdded(WeaponMove(c.d));
    EXPECT_TRUE(p->IsPrepping());
    // From the centre to a unit start: half of slashPrepMaxTime.
    const float prep = a.RunUntil([p] { return p->IsSlashing(); }, 2.0f, kStep);
    EXPECT_NEAR(prep, 0.5f, 0.015f);

    SlashMeshController* smc = p->GetSlashMeshController();
    const Transform& self = p->GetTransform();
    EXPECT_LT(Dist(smc->Direction(), c.plane), 1e-3f);
    EXPECT_LT(Dist(smc->Normale(), c.normal), 1e-3f);
    EXPECT_LT(Dist(smc->Point(), self.TransformPoint({0, 1, 1.85f})), 1e-3f);
    // The volume's own y axis lies along the move in the stickman's right-up plane.
    const glm::vec3 along = self.Rotation() * glm::vec3(c.d, 0);
    EXPECT_LT(Dist(p->slashMesh->GetTransform().Up(), along), 1e-3f);
    EXPECT_FALSE(smc->GetEntity().GetComponent<RigidBody>()->IsKinematic());

    const float slash = a.RunUntil([p] { return !p->IsSlashing(); }, 2.0f, kStep);
    EXPECT_NEAR(slash, 0.5f, 0.015f);
    // The sword ends at the move's end, overshooting by at most a frame.
    EXPECT_NEAR(p->SwordPosition().x, c.d.x, kSlashOvershoot);
    EXPECT_NEAR(p->SwordPosition().y, c.d.y, kSlashOvershoot);
    // The braking runs against the lunge that the slash's end gave.
    ASSERT_TRUE(p->AntiInertiaInProgress());
    EXPECT_LT(Dist(-p->AntiInertiaForce(), c.lunge), 0.03f);
    EXPECT_NEAR(-p->AntiInertiaTorque().y, c.spin, kSlashOvershoot);
    EXPECT_TRUE(smc->GetEntity().GetComponent<RigidBody>()->IsKinematic());
    EXPECT_EQ(EnabledSlashCollider(*p), nullptr);
  }
}

TEST(StickmanMoves, TheVolumeFliesOutAndItsCollidersSweepTheMove) {
  const glm::vec2 moves[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {0.7071f, -0.7071f}};
  for (glm::vec2 d : moves) {
    SCOPED_TRACE(testing::Message() << d.x << "," << d.y);
    Arena a(kStep);
    S* p = a.Player();
    a.engine.Tick(kStep);
    p->PlaceSword({-d.x, -d.y});
    p->NewComboMoveAdded(WeaponMove(d));  // no preparation: the slash starts in this call
    ASSERT_TRUE(p->IsSlashing());
    const glm::vec3 along = glm::vec3(d, 0);
    float last = -1e9f;
    int switches = 0;
    Collider* previous = nullptr;
    while (p->IsSlashing()) {
      Collider* on = EnabledSlashCollider(*p);
      ASSERT_NE(on, nullptr);
      const glm::vec3 local = p->GetTransform().InverseTransformPoint(on->GetTransform().Position());
      // In front of the fighter, within sword's height.
      EXPECT_GT(local.z, 0.8f);
      EXPECT_GT(local.y, -0.2f);
      EXPECT_LT(local.y, 2.4f);
      const float progress = glm::dot(local, along);
      EXPECT_GE(progress, last - 1e-4f) << "the sweep runs from the start side to the end side";
      if (on != previous) ++switches;
      previous = on;
      last = progress;
      a.engine.Tick(kStep);
    }
    EXPECT_GE(switches, 9);
    EXPECT_NEAR(p->slashMesh->GetTransform().LocalPosition().z, 1.85f, 1e-4f) << "back at rest";
  }
}

TEST(StickmanMoves, TheVolumeFliesForwardDuringTheSlash) {
  Arena a(kStep);
  S* p = a.Player();
  a.engine.Tick(kStep);
  p->PlaceSword({-1, p->SwordPosition().y});
  p->NewComboMoveAdded(WeaponMove(glm::vec2(1, 0)));
  a.Run(0.25f, kStep);
  ASSERT_TRUE(p->IsSlashing());
  // slashFlySpeed 1: about a quarter of a unit ahead of its rest position.
  EXPECT_NEAR(p->slashMesh->GetTransform().LocalPosition().z, 1.85f + 0.25f, 0.05f);
  EXPECT_NEAR(p->slashMesh->GetTransform().LocalPosition().y, 1.0f, 0.02f) << "the volume feels no gravity";
}

// A template that places the volume elsewhere keeps its place through Start and each slash.
TEST(StickmanMoves, TheTemplatesRestPositionOfTheVolumeIsKept) {
  Arena a(kStep);
  S* p = a.Player();
  const glm::vec3 rest(0, 1.3f, 1.4f);
  p->slashLocalStartPosition = rest;  // before the first frame, as a template sets it
  a.engine.Tick(kStep);
  EXPECT_EQ(p->slashLocalStartPosition, rest);
  p->PlaceSword({-1, p->SwordPosition().y});
  p->NewComboMoveAdded(WeaponMove(glm::vec2(1, 0)));
  ASSERT_TRUE(p->IsSlashing());
  a.RunUntil([&] { return !p->IsSlashing(); }, 3.0f, kStep);
  ASSERT_FALSE(p->IsSlashing());
  EXPECT_LT(Dist(p->slashMesh->GetTransform().LocalPosition(), rest), 1e-4f) << "back at the template's rest";
}

TEST(StickmanMoves, TwoQueuedMovesChainWithoutAPreparation) {
  Arena a(kStep);
  S* p = a.Player();
  a.engine.Tick(kStep);
  p->PlaceSword({-1, p->SwordPosition().y});
  p->NewComboMoveAdded(WeaponMove(glm::vec2(1, 0)));
  p->NewComboMoveAdded(WeaponMove(glm::vec2(-1, 0)));
  ASSERT_TRUE(p->IsSlashing());
  EXPECT_EQ(p->QueuedMoves(), 1u);
  float t = 0, peakX = -2, peakAt = 0;
  bool prepped = false;
  while (p->IsSlashing() && t < 3) {
    a.engine.Tick(kStep);
    t += kStep;
    prepped = prepped || p->IsPrepping();
    if (p->SwordPosition().x > peakX) {
      peakX = p->SwordPosition().x;
      peakAt = t;
    }
  }
  // The second move's preparation runs from the first's end (1, 0) to its own start (1, 0):
  // no time at all, so the second slash starts in the frame the first ends.
  EXPECT_FALSE(prepped);
  EXPECT_NEAR(peakAt, 0.5f, 0.02f);
  EXPECT_GE(peakX, 1.0f);
  EXPECT_NEAR(t, 1.0f, 0.03f);
  EXPECT_NEAR(p->SwordPosition().x, -1.0f, kSlashOvershoot);
  EXPECT_EQ(p->QueuedMoves(), 0u);
}

TEST(StickmanMoves, ASwipeDuringAMoveWaitsItsTurn) {
  Arena a(kStep);
  S* p = a.Player();
  a.engine.Tick(kStep);
  a.Swipe({100, 500}, {400, 500});  // right
  a.Run(0.1f, kStep);
  ASSERT_TRUE(p->IsPrepping());
  a.Swipe({270, 600}, {270, 400});  // down, while the first still prepares
  EXPECT_EQ(p->QueuedMoves(), 2u);
  EXPECT_TRUE(p->IsPrepping()) << "the running preparation goes on";
  a.RunUntil([p] { return p->IsSlashing(); }, 2.0f, kStep);
  a.RunUntil([p] { return !p->IsSlashing(); }, 2.0f, kStep);
  // Then the second move prepares from (1, 0) to (0, 1): a path of length sqrt(2).
  ASSERT_TRUE(p->IsPrepping());
  const float prep = a.RunUntil([p] { return p->IsSlashing(); }, 2.0f, kStep);
  EXPECT_NEAR(prep, 0.7071f, 0.02f);
  a.RunUntil([p] { return !p->IsSlashing(); }, 2.0f, kStep);
  EXPECT_NEAR(p->SwordPosition().y, -1.0f, kSlashOvershoot);
  // The first slash's spin has turned the fighter meanwhile; the lunge follows its forward.
  EXPECT_LT(Dist(-p->AntiInertiaForce(), p->GetTransform().Forward()), 0.03f) << "the second move lunges forward";
}

TEST(StickmanMoves, ATapSlashesOnTheSpotWithoutALunge) {
  Arena a(kStep);
  S* p = a.Player();
  a.engine.Tick(kStep);
  p->NewComboMoveAdded(WeaponMove(glm::vec2(0)));
  ASSERT_TRUE(p->IsSlashing()) << "from the centre to the centre takes no preparation";
  a.Run(0.3f, kStep);
  EXPECT_GT(p->slashMesh->GetTransform().LocalPosition().z, 2.0f) << "the volume still flies out";
  a.RunUntil([p] { return !p->IsSlashing(); }, 2.0f, kStep);
  EXPECT_EQ(p->SwordPosition().x, 0.0f);
  EXPECT_EQ(p->SwordPosition().y, 0.0f);
  EXPECT_EQ(p->AntiInertiaForce(), glm::vec3(0));
  EXPECT_EQ(p->AntiInertiaTorque(), glm::vec3(0));
}

TEST(StickmanMoves, ASlashThatKillsRecoilsAtHalfStrength) {
  // The end of a slash that cut someone pushes back the other way at half the lunge.
  struct Case {
    const char* name;
    glm::vec2 start, d;
    float enemyAhead;
    glm::vec3 recoil;
    float spin;
  } cases[] = {
      {"forward chop", {0, 1}, {0, -1}, 1.3f, {0, 0, -0.5f}, 0},
      {"right sweep", {-1, 0}, {1, 0}, 1.2f, {-0.5f, 0, 0}, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena a(kStep);
    S* p = a.Player();
    S* enemy = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, c.enemyAhead});
    a.engine.Tick(kStep);
    p->PlaceSword({c.start.x, c.start.y});
    p->NewComboMoveAdded(WeaponMove(c.d));
    ASSERT_TRUE(p->IsSlashing());
    a.RunUntil([p] { return !p->IsSlashing(); }, 2.0f, kStep);
    ASSERT_TRUE(enemy->IsDead());
    ASSERT_EQ(p->GetSlashMeshController()->EnemiesSlashed, 1);
    ASSERT_TRUE(p->AntiInertiaInProgress());
    EXPECT_LT(Dist(-p->AntiInertiaForce(), c.recoil), 0.03f);
    EXPECT_NEAR(-p->AntiInertiaTorque().y, c.spin, kSlashOvershoot);
  }
}

TEST(StickmanMoves, ADeadStickmansMovePreparesButNeverSlashes) {
  Arena a(kStep);
  a.Player();
  S* p = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, 5});
  a.engine.Tick(kStep);
  p->SetDead();
  p->NewComboMoveAdded(WeaponMove(glm::vec2(1, 0)));
  ASSERT_TRUE(p->IsPrepping());
  a.Run(1.0f, kStep);
  EXPECT_FALSE(p->IsPrepping());
  EXPECT_FALSE(p->IsSlashing());
  EXPECT_EQ(p->QueuedMoves(), 1u);
  EXPECT_NEAR(p->SwordPosition().x, -1.0f, 0.021f) << "the preparation ran";
}

TEST(StickmanMoves, TheTrailFadesOverTheSlash) {
  Arena a(kStep);
  S* p = a.Player();
  a.engine.Tick(kStep);
  p->PlaceSword({-1, p->SwordPosition().y});
  p->NewComboMoveAdded(WeaponMove(glm::vec2(1, 0)));
  const Color start = p->slashStartColor, end = p->slashEndColor;
  a.Run(0.25f, kStep);
  const float w = 0.26f / p->slashTime;  // the first step already advanced a frame
  EXPECT_NEAR(p->SlashMaterialColor().a, end.a * w + start.a * (1 - w), 0.03f);
  a.RunUntil([p] { return !p->IsSlashing(); }, 2.0f, kStep);
  EXPECT_FLOAT_EQ(p->SlashMaterialColor().a, start.a) << "reset for the next slash";
}

TEST(StickmanMoves, TheStartingCharactersSlashCutsAsFarAsItsBandReaches) {
  // The starting character's band flies from the sword's tip to a little over two units
  // ahead: a dummy there falls to a slash of any direction, one farther away does not.
  struct Case {
    glm::vec2 swipeFrom, swipeTo;  // screen pixels, y up
    float distance;
    bool dies;
  } cases[] = {
      {{270, 600}, {270, 400}, 1.2f, true},  // down: a forward chop
      {{270, 600}, {270, 400}, 2.2f, true},
      {{270, 600}, {270, 400}, 3.0f, false},
      {{100, 500}, {400, 500}, 1.5f, true},  // right: a sideways sweep
      {{400, 500}, {100, 500}, 2.0f, true},  // left
      {{270, 400}, {270, 600}, 2.0f, true},  // up: the band still flies out ahead
      {{400, 500}, {100, 500}, 3.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.swipeTo.x - c.swipeFrom.x << "," << c.swipeTo.y - c.swipeFrom.y << " at " << c.distance);
    Arena a(kStep);
    a.Player({0, 0.6f, 0}, 0, 0, true);
    S* enemy = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, c.distance});
    a.Run(0.1f);
    a.Swipe(c.swipeFrom, c.swipeTo);
    a.Run(1.5f);
    EXPECT_EQ(enemy->IsDead(), c.dies);
    EXPECT_FALSE(a.player->IsDead());
  }
}

}  // namespace
}  // namespace fb
