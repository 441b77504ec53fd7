// Joints: a hinged pendulum keeps its length and swings, hinge limits hold on the right side,
// a cone-twist chain settles on a floor in one piece, and joints survive kinematic switching,
// re-layering and the loss of a body.
#include "physics_fixture.h"

#include <algorithm>

#include "platform/core/math_util.h"
#include "platform/physics/joint.h"

namespace fb::test {
namespace {

class JointTest : public PhysicsTest {
 protected:
  // A body whose entity sits at its joint point, with a capsule hanging `length` along its -y.
  Entity* Link(glm::vec3 pos, float length = 0.5f, Entity* parent = nullptr, float mass = 1) {
    Entity* e = engine.CreateEntity("link", parent);
    e->GetTransform().SetPosition(pos);
    auto* rb = e->AddComponent<RigidBody>(mass);
    rb->SetAngularDrag(0);
    e->AddComponent<CapsuleCollider>(0.05f, length + 0.1f, glm::vec3(0, -length * 0.5f, 0));
    return e;
  }
  Entity* Anchor(glm::vec3 pos) {
    Entity* e = engine.CreateEntity("anchor");
    e->GetTransform().SetPosition(pos);
    e->AddComponent<RigidBody>()->SetKinematic(true);
    e->AddComponent<SphereCollider>(0.05f);
    return e;
  }
};

TEST_F(JointTest, HingedPendulumKeepsItsLengthAndSwings) {
  Entity* anchor = Anchor({0, 3, 0});
  // A link held out sideways, 30° below +x, so gravity swings it about z (to 30° below -x,
  // short of the limits).
  Entity* link = Link({0, 3, 0});
  link->GetTransform().SetRotation(AngleAxis(60, {0, 0, 1}));
  Joint* top = Joint::Hinge(*link, *Body(anchor), {0, 0, 1}, -170, 170);

  float lowest = 3, furthestLeft = 0;
  for (int i = 0; i < int(2.0f / H()); ++i) {
    Step();
    const Transform& t = link->GetTransform();
    ASSERT_NEAR(glm::distance(t.Position(), anchor->GetTransform().Position()), 0.0f, 0.008f) << "step " << i;
    const glm::vec3 end = t.Position() + t.Rotation() * glm::vec3(0, -0.5f, 0);
    ASSERT_NEAR(end.z, 0.0f, 0.003f) << "a hinge about z keeps the swing in its plane";
    lowest = std::min(lowest, end.y);
    furthestLeft = std::min(furthestLeft, end.x);
  }
  EXPECT_TRUE(top->IsBuilt());
  EXPECT_LT(lowest, 2.55f) << "it swung down";
  EXPECT_LT(furthestLeft, -0.3f) << "and up the other side";
}

TEST_F(JointTest, DoublePendulumStaysInOnePiece) {
  Entity* anchor = Anchor({0, 3, 0});
  Entity* upper = Link({0, 3, 0});
  upper->GetTransform().SetRotation(AngleAxis(90, {0, 0, 1}));
  Entity* lower = Link({0.5f, 3, 0});
  lower->GetTransform().SetRotation(AngleAxis(90, {0, 0, 1}));
  Joint::Hinge(*upper, *Body(anchor), {0, 0, 1}, -170, 170);
  Joint::Hinge(*lower, *Body(upper), {0, 0, 1}, -170, 170);
  for (int i = 0; i < int(2.0f / H()); ++i) {
    Step();
    const Transform& u = upper->GetTransform();
    // The lower link whips round at several turns a second; in 20 ms steps the joints drift
    // by a few centimetres before the solver pulls them back.
    ASSERT_NEAR(glm::distance(u.Position(), anchor->GetTransform().Position()), 0.0f, 0.04f) << "step " << i;
    ASSERT_NEAR(glm::distance(lower->GetTransform().Position(), u.Position() + u.Rotation() * glm::vec3(0, -0.5f, 0)),
                0.0f, 0.04f)
        << "step " << i;
  }
}

struct LimitCase {
  const char* name;
  float lower, upper;
  float expectedAngle;  // where gravity leaves the link, about +z from its rest pose
};

// The link starts along +x; gravity turns it clockwise about +z (negative angles).
const LimitCase LIMIT_CASES[] = {
    {"stopped at the lower limit", -40, 40, -40},
    {"stopped at the rest pose", 0, 90, 0},
    {"free to hang straight down", -120, 10, -90},
};

TEST_F(JointTest, HingeLimitsCountRightHandedAboutTheAxis) {
  for (const LimitCase& c : LIMIT_CASES) {
    SCOPED_TRACE(c.name);
    Entity* anchor = Anchor({0, 3, 0});
    Entity* link = Link({0, 3, 0});
    link->GetTransform().SetRotation(AngleAxis(90, {0, 0, 1}));
    Body(link)->SetAngularDrag(3);
    Body(link)->SetDrag(1);
    Joint::Hinge(*link, *Body(anchor), {0, 0, 1}, c.lower, c.upper);
    Run(4.0f);
    // The link's -y shows where it points.
    const glm::vec3 dir = link->GetTransform().Rotation() * glm::vec3(0, -1, 0);
    const float angle = glm::degrees(std::atan2(dir.y, dir.x));
    EXPECT_NEAR(angle, c.expectedAngle, 4.0f);
    engine.Destroy(anchor);
    engine.Destroy(link);
    Step();
  }
}

TEST_F(JointTest, ConeTwistChainFallsOntoTheFloorAndRestsInOnePiece) {
  Floor(0);
  std::vector<Entity*> links;
  for (int i = 0; i < 3; ++i) {
    Entity* e = Link({0.5f * i, 2.0f + 0.3f * i, 0});
    e->GetTransform().SetRotation(AngleAxis(90, {0, 0, 1}) * AngleAxis(10.0f * i, {1, 0, 0}));
    // Boxes, so that nothing rolls on; ragdoll-like damping.
    e->GetComponent<Collider>()->SetEnabled(false);
    e->AddComponent<BoxCollider>(glm::vec3(0.1f, 0.6f, 0.1f), glm::vec3(0, -0.25f, 0));
    Body(e)->SetAngularDrag(2);
    Body(e)->SetDrag(0.3f);
    links.push_back(e);
  }
  // Each link's joint point at the previous link's free end.
  for (int i = 1; i < 3; ++i) {
    Entity* prev = links[i - 1];
    links[i]->GetTransform().SetPosition(prev->GetTransform().Position() +
                                         prev->GetTransform().Rotation() * glm::vec3(0, -0.5f, 0));
    Joint::ConeTwist(*links[i], *Body(prev), {0, -1, 0}, 50, 50, 20);
  }
  Body(links[0])->SetVelocity({0.5f, 0, 1});
  Run(3.0f);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(glm::length(Body(links[i])->Velocity()), 0.05f);
    EXPECT_LT(glm::length(Body(links[i])->AngularVelocity()), 0.5f);
    EXPECT_LT(links[i]->GetTransform().Position().y, 0.3f) << "on the floor";
    EXPECT_GT(links[i]->GetTransform().Position().y, 0.0f) << "not through it";
    if (i == 0) continue;
    const Transform& p = links[i - 1]->GetTransform();
    EXPECT_NEAR(glm::distance(links[i]->GetTransform().Position(), p.Position() + p.Rotation() * glm::vec3(0, -0.5f, 0)),
                0.0f, 0.005f);
  }
}

struct SwitchCase {
  const char* name;
  void (*change)(Entity* upper, Entity* lower);
};

const SwitchCase SWITCH_CASES[] = {
    {"both kinematic, then both dynamic",
     [](Entity* u, Entity* l) {
       u->GetComponent<RigidBody>()->SetKinematic(false);
       l->GetComponent<RigidBody>()->SetKinematic(false);
     }},
    {"dynamic, kinematic and back",
     [](Entity* u, Entity* l) {
       for (bool k : {false, true, false}) {
         u->GetComponent<RigidBody>()->SetKinematic(k);
         l->GetComponent<RigidBody>()->SetKinematic(k);
       }
     }},
    {"dynamic on another layer",
     [](Entity* u, Entity* l) {
       u->GetComponent<RigidBody>()->SetKinematic(false);
       l->GetComponent<RigidBody>()->SetKinematic(false);
       u->SetLayer(3);
       l->SetLayer(3);
     }},
};

TEST_F(JointTest, JointSurvivesSwitchingBodiesBetweenKinematicAndDynamic) {
  for (const SwitchCase& c : SWITCH_CASES) {
    SCOPED_TRACE(c.name);
    Entity* upper = Link({0, 3, 0});
    Entity* lower = Link({0, 2.5f, 0});
    Body(upper)->SetKinematic(true);
    Body(lower)->SetKinematic(true);
    Joint* j = Joint::ConeTwist(*lower, *Body(upper), {0, -1, 0}, 40, 40, 10);
    Step(3);
    EXPECT_FALSE(j->IsBuilt()) << "two kinematic bodies need no joint";
    c.change(upper, lower);
    Step();
    EXPECT_TRUE(j->IsBuilt());
    Run(0.5f);
    // Two links falling together stay joined.
    const Transform& u = upper->GetTransform();
    EXPECT_LT(u.Position().y, 2.5f) << "they fall";
    EXPECT_NEAR(glm::distance(lower->GetTransform().Position(), u.Position() + u.Rotation() * glm::vec3(0, -0.5f, 0)),
                0.0f, 0.005f);
    engine.Destroy(upper);
    engine.Destroy(lower);
    Step();
  }
}

// A body with no collider changes kind without leaving the world; a joint that waited on it
// while both its bodies were kinematic must still take hold, on either side of the joint.
TEST_F(JointTest, JointTakesHoldWhenABodyWithoutCollidersTurnsDynamic) {
  for (bool emptyChild : {true, false}) {
    SCOPED_TRACE(emptyChild ? "the child has no collider" : "the connected body has no collider");
    Entity* top = engine.CreateEntity("top");
    top->GetTransform().SetPosition({0, 3, 0});
    auto* topBody = top->AddComponent<RigidBody>();
    topBody->SetKinematic(true);
    Entity* bob = engine.CreateEntity("bob");
    bob->GetTransform().SetPosition({0, 2.5f, 0});
    auto* bobBody = bob->AddComponent<RigidBody>();
    bobBody->SetKinematic(true);
    (emptyChild ? top : bob)->AddComponent<SphereCollider>(0.05f);
    Joint* j = Joint::ConeTwist(*bob, *topBody, {0, -1, 0}, 40, 40, 10);
    Step(3);
    ASSERT_FALSE(j->IsBuilt());
    // The one without a collider turns dynamic; the other stays kinematic and holds it up.
    (emptyChild ? bobBody : topBody)->SetKinematic(false);
    Step();
    EXPECT_TRUE(j->IsBuilt());
    Run(0.5f);
    EXPECT_NEAR(glm::distance(bob->GetTransform().Position(), top->GetTransform().Position()), 0.5f, 0.01f)
        << "held at the joint's length instead of falling away";
    engine.Destroy(top);
    engine.Destroy(bob);
    Step();
  }
}

TEST_F(JointTest, LimbPosedWhileKinematicGoesLimpFromThatPose) {
  // An animated arm: both links kinematic, the lower one bent far outside its cone before
  // the joint ever takes hold.
  Entity* upper = Link({0, 3, 0});
  Entity* lower = Link({0, 2.5f, 0});
  Body(upper)->SetKinematic(true);
  Body(lower)->SetKinematic(true);
  Joint::ConeTwist(*lower, *Body(upper), {0, -1, 0}, 20, 20, 10);
  Step(3);
  lower->GetTransform().SetRotation(AngleAxis(80, {0, 0, 1}));
  Step(3);
  Body(upper)->SetKinematic(false);
  Body(lower)->SetKinematic(false);
  Step(2);
  EXPECT_LT(glm::length(Body(lower)->AngularVelocity()), 1.0f) << "the limb snaps back to its first pose";
  Run(0.3f);
  const Transform& u = upper->GetTransform();
  EXPECT_NEAR(glm::distance(lower->GetTransform().Position(), u.Position() + u.Rotation() * glm::vec3(0, -0.5f, 0)), 0.0f,
              0.005f);
}

TEST_F(JointTest, DestroyingEitherBodyBreaksTheJoint) {
  for (bool destroyConnected : {true, false}) {
    SCOPED_TRACE(destroyConnected ? "connected body destroyed" : "child body destroyed");
    Entity* anchor = Anchor({0, 3, 0});
    Entity* link = Link({0, 3, 0});
    Joint* j = Joint::Hinge(*link, *Body(anchor), {0, 0, 1}, -90, 90);
    Ref<Joint> ref(j);
    Step();
    ASSERT_TRUE(j->IsBuilt());
    if (destroyConnected) {
      engine.Destroy(anchor);
      Run(0.5f);
      ASSERT_TRUE(ref);
      EXPECT_FALSE(j->IsBuilt());
      EXPECT_LT(link->GetTransform().Position().y, 2.0f) << "the link falls freely";
      engine.Destroy(link);
    } else {
      engine.Destroy(link->GetComponent<RigidBody>());
      Run(0.1f);
      EXPECT_FALSE(ref && ref->IsBuilt());
      engine.Destroy(anchor);
      engine.Destroy(link);
    }
    Step();
  }
}

}  // namespace
}  // namespace fb::test
