// A killed stickman as a ragdoll, on the real templates and physics: its bones take the body's
// momentum, the figure falls in one piece, lies on the floor and comes to rest there, however
// it was moving or posed when it died.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "world/stickman_templates.h"
#include "fake_fighter_services.h"
#include "fighter/layer_setup.h"
#include "fighter/stickman_animator.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/math_util.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace fb {
namespace {

using S = StickmanGeneralController;

constexpr float FLOOR_TOP = 0.6f;
constexpr float FRAME = 1.0f / 120.0f;

struct RagdollArena {
  RagdollArena() : engine(Config()) {
    engine.AddModule<test::FakeFighterServices>();
    PhysicsWorld::Install(engine, MakeGameLayerMatrix());
    Entity* floor = engine.CreateEntity("Floor");
    floor->SetTag(S::FLOOR_TAG);
    floor->GetTransform().SetPosition({0, FLOOR_TOP - 0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(40, 1, 40));
  }
  static EngineConfig Config() {
    EngineConfig c;
    c.seed = 7;
    c.fixedDeltaTime = 0.01f;
    return c;
  }
  void Wall(glm::vec3 at, glm::vec3 size) {
    Entity* w = engine.CreateEntity("Wall");
    w->SetTag(S::WALL_TAG);
    w->GetTransform().SetPosition(at);
    w->AddComponent<BoxCollider>(size);
  }
  S* Enemy(glm::vec3 at, float yaw) {
    Entity* e = engine.Instantiate(EnemyTemplate(EnemyKind::StillDummy), at, EulerToQuat({0, yaw, 0}));
    S* s = e->GetComponent<S>();
    s->IsPlayer = false;
    return s;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) engine.Tick(FRAME);
  }
  Engine engine;
};

// The bones that carry bodies, with the parent bone each is joined to (null for the pelvis).
struct BoneLink {
  Entity* bone;
  Entity* parent;
  float length;  // joint-to-joint distance in the template
};

std::vector<BoneLink> Links(S& s) {
  std::vector<BoneLink> out;
  for (RigidBody* rb : s.armature->GetComponentsInChildren<RigidBody>()) {
    Entity* bone = &rb->GetEntity();
    Joint* j = bone->GetComponent<Joint>();
    Entity* parent = j ? &j->connectedBody->GetEntity() : nullptr;
    const float length = parent ? glm::distance(bone->GetTransform().Position(), parent->GetTransform().Position()) : 0.0f;
    out.push_back({bone, parent, length});
  }
  return out;
}

struct DeathCase {
  const char* name;
  glm::vec3 bodyVelocity;          // of the root when it dies
  glm::vec2 swordXY;               // the pose it dies in
  std::function<void(S&)> strike;  // what else happens at the moment of death
  bool wallBehind = false;
};

const DeathCase DEATH_CASES[] = {
    {"standing still", {0, 0, 0}, {0, 0}, nullptr},
    {"sliding forwards from a lunge", {0, 0, -1.5f}, {0, 0}, nullptr},
    {"mid-slash, arm raised high to the right", {0.5f, 0, 0.5f}, {1, 1}, nullptr},
    {"arm low across the body", {0, 0, 0}, {-1, -1}, nullptr},
    {"struck hard on the chest",
     {0, 0, 0},
     {0.3f, 0.2f},
     [](S& s) {
       Entity* chest = s.armature->Children()[0]->Children()[0]->Children()[0];
       s.AddSwordImpulse({0, 0.5f, -4.0f}, chest->GetComponent<RigidBody>());
     }},
    {"thrown against a wall ahead", {0, 0, -2.0f}, {0, 0}, nullptr, true},
};

TEST(StickmanRagdoll, KilledFigureFallsInOnePieceAndComesToRestOnTheFloor) {
  for (const DeathCase& c : DEATH_CASES) {
    SCOPED_TRACE(c.name);
    RagdollArena a;
    // It faces -z.
    if (c.wallBehind) a.Wall({0, FLOOR_TOP + 1, -0.8f}, {6, 2, 0.4f});
    S* s = a.Enemy({0, FLOOR_TOP, 0}, 180);
    a.Run(0.3f);
    // Posed at once, as the last frame before the hit left it.
    auto* animator = s->GetEntity().GetComponent<StickmanAnimator>();
    animator->SetFloat(S::ANIMATOR_X_KEY, c.swordXY.x);
    animator->SetFloat(S::ANIMATOR_Y_KEY, c.swordXY.y);
    animator->ApplyPose();
    a.engine.Tick(FRAME);
    const std::vector<BoneLink> links = Links(*s);
    ASSERT_EQ(links.size(), 12u);
    for (const BoneLink& l : links) ASSERT_TRUE(l.bone->GetComponent<RigidBody>()->IsKinematic());

    s->GetRigidBody()->SetVelocity(c.bodyVelocity);
    s->SetDead();
    s->SetRagdoll(true);
    for (const BoneLink& l : links) {
      SCOPED_TRACE(l.bone->Name());
      EXPECT_FALSE(l.bone->GetComponent<RigidBody>()->IsKinematic());
      // A bone posed by the animation has no speed of its own.
      const glm::vec3 v = l.bone->GetComponent<RigidBody>()->Velocity();
      EXPECT_NEAR(glm::distance(v, 2.0f * c.bodyVelocity), 0.0f, 1e-4f) << "its own velocity plus twice the body's";
    }
    if (c.strike) c.strike(*s);

    const glm::vec3 diedAt = s->GetTransform().Position();
    float worstStretch = 0, lowest = 10, furthest = 0;
    std::string worstBone;
    // Until the death routine starts disabling colliders (3 s after the layer change).
    auto allColliders = [&] {
      for (const BoneLink& l : links)
        if (!l.bone->GetComponent<Collider>()->Enabled()) return false;
      return true;
    };
    for (int i = 0; i < static_cast<int>(5.0f / FRAME) && allColliders(); ++i) {
      a.engine.Tick(FRAME);
      for (const BoneLink& l : links) {
        const glm::vec3 p = l.bone->GetTransform().Position();
        const glm::vec3 com = l.bone->GetComponent<RigidBody>()->WorldCenterOfMass();
        lowest = std::min(lowest, com.y);
        furthest = std::max(furthest, glm::distance(glm::vec2(p.x, p.z), glm::vec2(diedAt.x, diedAt.z)));
        if (!l.parent) continue;
        const float stretch = std::abs(glm::distance(p, l.parent->GetTransform().Position()) - l.length);
        if (stretch > worstStretch) {
          worstStretch = stretch;
          worstBone = l.bone->Name();
        }
      }
    }
    EXPECT_LT(worstStretch, 0.05f) << "the figure comes apart at " << worstBone;
    EXPECT_GT(lowest, FLOOR_TOP + 0.02f) << "a bone sinks into the floor";
    EXPECT_LT(furthest, 3.0f) << "the body flies off";
    float fastest = 0, fastestSpin = 0, highest = 0;
    for (const BoneLink& l : links) {
      const RigidBody& rb = *l.bone->GetComponent<RigidBody>();
      fastest = std::max(fastest, glm::length(rb.Velocity()));
      fastestSpin = std::max(fastestSpin, glm::length(rb.AngularVelocity()));
      highest = std::max(highest, rb.WorldCenterOfMass().y);
    }
    // A propped knee may still be sinking slowly; nothing jitters, spins or slides on.
    EXPECT_LT(fastest, 0.3f) << "still moving";
    EXPECT_LT(fastestSpin, 1.5f) << "still turning";
    EXPECT_LT(highest, FLOOR_TOP + 0.5f) << "it lies on the floor";
  }
}

}  // namespace
}  // namespace fb
