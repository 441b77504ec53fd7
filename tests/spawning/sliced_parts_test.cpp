// Sliced pieces sink and vanish after their first floor contact; assembled bodies stay whole
// until turned loose.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "slash/enemy_sliceable_controller.h"
#include "slash/enemy_sliced_part_controller.h"
#include "support/probe.h"

namespace fb {
namespace {

// Checks two stages of a cut body on a real engine with physics installed: loose pieces that melt
// away after touching the floor, and parts held still until the body is cut. In the first test
// contacts are handed straight to the piece's collision handler with just the other entity filled
// in, whose tag tells floor from wall. Time advances in fixed ticks, and a Ref that turns empty
// shows that the entity was removed.
struct PieceWorld {
  PieceWorld() {
    PhysicsWorld::Install(engine);
    floor = engine.CreateEntity("floor");
    floor->SetTag("Floor");
    wall = engine.CreateEntity("wall");
    wall->SetTag("Wall");
  }
  Collision Touch(Entity* other) {
    Collision c;
    c.otherEntity = other;
    return c;
  }
  Engine engine;
  Entity* floor;
  Entity* wall;
};

TEST(SlicedPartTest, SinksThreeAndVanishesSixSecondsAfterFirstFloorContact) {
  struct Case {
    const char* name;
    bool meltable;
    bool bounce;
    bool wallOnly;
    bool removed;
  } cases[] = {
      {"meltable landing", true, false, false, true},
      {"landing, bounce, landing again", true, true, false, true},
      {"not meltable", false, false, false, false},
      {"wall contact only", true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PieceWorld w;
    Entity* piece = w.engine.CreateEntity("piece");
    auto* part = piece->AddComponent<EnemySlicedPartController>();
    part->SetMeltable(c.meltable);
    auto* box = piece->AddComponent<BoxCollider>();
    auto* body = piece->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    test::Frames(w.engine, 1, 0.1f);
    Ref<Entity> ref(piece);
    part->OnCollisionEnter(w.Touch(c.wallOnly ? w.wall : w.floor));
    float t = 0;
    bool bounced = false;
    while (ref && t < 8) {
      w.engine.Tick(0.1f);
      t += 0.1f;
      // The second contact comes at about 1.1 s. If it restarted the countdown, removal would move
      // to about 7.1 s and miss the tolerance below.
      if (c.bounce && !bounced && t > 1.0f) {
        part->OnCollisionEnter(w.Touch(w.floor));
        bounced = true;
      }
      // The checks keep 0.05 s away from the changes at 3 s and 6 s, because t is a running sum of
      // 0.1 steps and a change may show a tick early or late.
      if (ref && t > 3.05f && t < 5.95f && c.removed) {
        EXPECT_FALSE(box->Enabled());
      }
      if (ref && t < 2.95f) {
        EXPECT_TRUE(box->Enabled());
      }
    }
    EXPECT_EQ(!ref, c.removed);
    if (c.removed) {
      EXPECT_NEAR(t, 6.05f, 0.11f);
    }
  }
}

TEST(SliceableBodyTest, StaysWholeUntilTurnedLoose) {
  PieceWorld w;
  Entity* root = w.engine.CreateEntity("body");
  std::vector<RigidBody*> bodies;
  std::vector<EnemySlicedPartController*> parts;
  w.engine.BeginConstruction();
  for (int i = 0; i < 3; ++i) {
    Entity* p = w.engine.CreateEntity("part", root);
    parts.push_back(p->AddComponent<EnemySlicedPartController>());
    p->AddComponent<BoxCollider>();
    bodies.push_back(p->AddComponent<RigidBody>());
    // Give each part a velocity and the melting flag, so the checks after the first frame prove
    // that both were cleared.
    bodies.back()->SetVelocity({1, 2, 3});
    parts.back()->SetMeltable(true);
  }
  auto* sliceable = root->AddComponent<EnemySliceableController>();
  w.engine.EndConstruction();
  test::Frames(w.engine, 1);
  ASSERT_EQ(sliceable->Parts().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(bodies[i]->IsKinematic());
    EXPECT_EQ(bodies[i]->Velocity(), glm::vec3(0));
    EXPECT_FALSE(parts[i]->isMeltable);
  }
  w.engine.Destroy(&parts[1]->GetEntity());
  test::Frames(w.engine, 1);
  sliceable->GotSliced();  // a destroyed part is skipped
  // Index 1 is left out because its component pointers died with the destroyed entity.
  for (size_t i : {0u, 2u}) {
    EXPECT_FALSE(bodies[i]->IsKinematic());
    EXPECT_TRUE(parts[i]->isMeltable);
  }
}

}  // namespace
}  // namespace fb
