// Rigid body motion: kinematic switching, velocity changes, accelerations, frozen axes and
// changing step lengths.
#include "physics_fixture.h"

#include <functional>

#include "platform/core/math_util.h"

namespace fb::test {
namespace {

using RigidBodyTest = PhysicsTest;

// Each axis is held to tol on its own, so the distance between the vectors may slightly exceed it.
// EXPECT is used so that one bad axis does not hide the others.
void ExpectVecNear(glm::vec3 got, glm::vec3 want, float tol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(RigidBodyTest, SwitchingKinematicAndBackKeepsThePose) {
  Entity* e = engine.CreateEntity("crate");
  const glm::quat tilt = AngleAxis(30, {0, 0, 1});
  e->GetTransform().SetPositionAndRotation({0, 5, 0}, tilt);
  auto* rb = e->AddComponent<RigidBody>();
  // Gravity is left on here, so only the kinematic state keeps the body at y = 5 during the half
  // second that follows.
  rb->SetKinematic(true);
  e->AddComponent<BoxCollider>(glm::vec3(0.5f));
  Run(0.5f);
  ExpectVecNear(e->GetTransform().Position(), {0, 5, 0}, 1e-6f);

  rb->SetKinematic(false);
  EXPECT_FALSE(rb->IsKinematic());
  // With a step of 0.02 s, the speed after step k is 9.81 * h * k, so the drop is 9.81 * h * h *
  // (1 + 2 + ... + 25) = 9.81 * 0.0004 * 325, about 1.275. The textbook half g t squared gives
  // 1.226, which is outside the tolerance, so the formula has to follow the integrator.
  const int steps = 25;
  Step(steps);
  // Free fall from rest, one semi-implicit step at a time.
  const float h = H(), fallen = 9.81f * h * h * steps * (steps + 1) / 2;
  EXPECT_NEAR(e->GetTransform().Position().y, 5 - fallen, 1e-3f);
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(e->GetTransform().Rotation(), tilt)), 1.0f, 1e-5f);

  // By now the body falls at about 4.9 m/s. Becoming kinematic must drop that speed, or the body
  // would drift on from the held position.
  rb->SetKinematic(true);
  const glm::vec3 held = e->GetTransform().Position();
  Run(0.5f);
  ExpectVecNear(e->GetTransform().Position(), held, 1e-6f);
}

struct CarryCase {
  const char* name;
  bool useMovePosition;
  // Speed along x, in metres per second, expected once the body is dynamic again.
  float carriedSpeed;
};

const CarryCase CARRY_CASES[] = {
    {"MovePosition carries its speed", true, 2.0f},
    {"a teleport carries nothing", false, 0.0f},
};

TEST_F(RigidBodyTest, KinematicBodyTurningDynamicKeepsTheSpeedItWasMovedWith) {
  for (const CarryCase& c : CARRY_CASES) {
    SCOPED_TRACE(c.name);
    Entity* e = engine.CreateEntity("bone");
    auto* rb = e->AddComponent<RigidBody>();
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    e->AddComponent<SphereCollider>(0.2f);
    for (int i = 1; i <= 10; ++i) {
      // The target is computed from i instead of summed, so rounding does not build up: 2 * 0.02 *
      // 10 = 0.4 after the tenth step. Both ways of moving follow this same path, so a difference
      // in speed afterwards comes from the method alone.
      glm::vec3 p(2.0f * H() * i, 0, 0);
      if (c.useMovePosition)
        rb->MovePosition(p);
      else
        e->GetTransform().SetPosition(p);
      Step();
    }
    EXPECT_NEAR(e->GetTransform().Position().x, 0.4f, 1e-5f);
    rb->SetKinematic(false);
    // Without gravity the carried speed has to stay constant, which puts the body at 0.4 + 2 * 0.5
    // = 1.4 in the first case and leaves it at 0.4 in the second.
    Run(0.5f);
    EXPECT_NEAR(rb->Velocity().x, c.carriedSpeed, 1e-3f);
    EXPECT_NEAR(e->GetTransform().Position().x, 0.4f + c.carriedSpeed * 0.5f, 1e-3f);
    // The step after Destroy runs before the next case puts its own body at the same place.
    engine.Destroy(e);
    Step();
  }
}

TEST_F(RigidBodyTest, KinematicBodyPushesADynamicOneWithoutGivingWay) {
  Floor();
  Entity* ball = Ball({0, 0.3f, 0}, 0.3f);
  Probe* ballProbe = AddProbe(ball);
  Entity* paddle = engine.CreateEntity("paddle");
  paddle->GetTransform().SetPosition({-1, 0.3f, 0});
  auto* rb = paddle->AddComponent<RigidBody>();
  rb->SetKinematic(true);
  // The box takes full edge lengths, so the front face starts at x = -0.9. At 0.06 per step it
  // reaches the ball's near side at -0.3 after about ten of the forty steps, leaving plenty of
  // time to push.
  paddle->AddComponent<BoxCollider>(glm::vec3(0.2f, 0.5f, 1));
  for (int i = 1; i <= 40; ++i) {
    rb->MovePosition({-1 + 3.0f * H() * i, 0.3f, 0});
    Step();
  }
  // The paddle must end exactly where it was sent, at x = 1.4. Any yielding to the ball would show
  // up here.
  EXPECT_NEAR(paddle->GetTransform().Position().x, -1 + 3.0f * H() * 40, 1e-5f);
  EXPECT_GT(ball->GetTransform().Position().x, paddle->GetTransform().Position().x);
  EXPECT_GT(Body(ball)->Velocity().x, 2.5f);
  // This has to be an ASSERT because the next lines index the second collision.
  ASSERT_EQ(ballProbe->collisions.size(), 2u) << "the floor, then the paddle";
  EXPECT_EQ(ballProbe->collisions[1].otherBody, rb);
  // Both values are seen from the ball that carries the probe: the normal points from the paddle
  // towards it, and the relative velocity is the paddle's minus its own, +3 against a ball at
  // rest.
  EXPECT_NEAR(ballProbe->collisions[1].contacts[0].normal.x, 1.0f, 1e-2f);
  EXPECT_NEAR(ballProbe->collisions[1].relativeVelocity.x, 3.0f, 0.1f);
}

TEST_F(RigidBodyTest, VelocityChangesIgnoreMassAndImpulsesDoNot) {
  for (float mass : {0.5f, 1.0f, 10.0f}) {
    SCOPED_TRACE(mass);
    RigidBody* rb = Body(Ball({0, 0, 0}, 0.5f, mass, false));
    rb->AddVelocityChange({1, 0, 0});
    rb->AddAngularVelocityChange({0, 2, 0});
    // Read before any step has run, so the change has to be visible in the getters at once.
    ExpectVecNear(rb->Velocity(), {1, 0, 0}, 1e-6f);
    ExpectVecNear(rb->AngularVelocity(), {0, 2, 0}, 1e-6f);
    rb->AddImpulse({0, 0, 1});
    // The impulse is divided by the mass and added to the velocity already there: z becomes 2, 1
    // and 0.1 for 0.5, 1 and 10 kilograms.
    ExpectVecNear(rb->Velocity(), {1, 0, 1 / mass}, 1e-6f);
    Step();
    ExpectVecNear(rb->GetTransform().Position(), glm::vec3(1, 0, 1 / mass) * H(), 1e-5f);
    engine.Destroy(&rb->GetEntity());
  }
}

struct AccelCase {
  const char* name;
  // Called directly by the test for a single push, and by Thruster for a push in each step.
  std::function<void(RigidBody&)> apply;
  glm::vec3 velocity;         // after one step of 0.02 s
  glm::vec3 angularVelocity;
};

// The body is turned 90 degrees about y: its own forward (+z) points along world +x.
const AccelCase ACCEL_CASES[] = {
    {"world acceleration", [](RigidBody& rb) { rb.AddAcceleration({0, 0, 10}); }, {0, 0, 0.2f}, {0, 0, 0}},
    {"relative acceleration", [](RigidBody& rb) { rb.AddRelativeAcceleration({0, 0, 10}); }, {0.2f, 0, 0}, {0, 0, 0}},
    {"force on two kilograms", [](RigidBody& rb) { rb.AddForce({0, 0, 10}); }, {0, 0, 0.1f}, {0, 0, 0}},
    {"world angular acceleration", [](RigidBody& rb) { rb.AddAngularAcceleration({0, 0, 10}); }, {0, 0, 0},
     {0, 0, 0.2f}},
    {"relative angular acceleration", [](RigidBody& rb) { rb.AddRelativeAngularAcceleration({0, 0, 10}); },
     {0, 0, 0}, {0.2f, 0, 0}},
};

// Applies an acceleration case from FixedUpdate while `active`.
class Thruster : public Component {
 public:
  void FixedUpdate() override {
    if (active) apply(*GetEntity().GetComponent<RigidBody>());
  }
  // Must be assigned before active is set, since calling an empty std::function throws.
  std::function<void(RigidBody&)> apply;
  bool active = false;
};

TEST_F(RigidBodyTest, AccelerationsActForTheStepTheyAreAddedIn) {
  for (const AccelCase& c : ACCEL_CASES) {
    SCOPED_TRACE(c.name);
    Entity* e = Ball({0, 0, 0}, 0.5f, 2.0f, false);
    e->GetTransform().SetRotation(AngleAxis(90, {0, 1, 0}));
    RigidBody* rb = Body(e);
    auto* thruster = e->AddComponent<Thruster>();
    thruster->apply = c.apply;
    Step();  // Start runs; FixedUpdate from the next frame on

    // Applied from outside FixedUpdate, this must still count for the coming step: 10 * 0.02 =
    // 0.2, or 0.1 for the force, which is divided by 2 kilograms.
    c.apply(*rb);
    Step();
    ExpectVecNear(rb->Velocity(), c.velocity, 1e-5f);
    ExpectVecNear(rb->AngularVelocity(), c.angularVelocity, 1e-5f);
    // Nothing is added before this step, so a leftover acceleration would double the velocity.
    Step();
    SCOPED_TRACE("it acts for one step only");
    ExpectVecNear(rb->Velocity(), c.velocity, 1e-5f);

    thruster->active = true;
    // Four more pushes on top of the one already held give five times the table value, for example
    // 1.0 instead of 0.2.
    Step(4);
    ExpectVecNear(rb->Velocity(), 5.0f * c.velocity, 1e-4f);
    engine.Destroy(e);
    Step();
  }
}

struct FreezeCase {
  const char* name;
  glm::bvec3 frozen;
  glm::vec3 kick;
  glm::vec3 expected;  // angular velocity after the kick (doubled by the acceleration)
  // Turning about y alone leaves the up vector in place, so this holds when x and z are both
  // frozen. When false, the up vector is not checked.
  bool keepsUp;
};

const FreezeCase FREEZE_CASES[] = {
    {"x and z frozen", {true, false, true}, {3, 2, 1}, {0, 2, 0}, true},
    {"y frozen", {false, true, false}, {3, 2, 1}, {3, 0, 1}, false},
    {"all frozen", {true, true, true}, {3, 2, 1}, {0, 0, 0}, true},
};

TEST_F(RigidBodyTest, FrozenAxesNeitherTurnNorTakeVelocity) {
  for (const FreezeCase& c : FREEZE_CASES) {
    SCOPED_TRACE(c.name);
    Entity* e = engine.CreateEntity("block");
    auto* rb = e->AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    // Drag would eat into the spin during the half second before it is measured.
    rb->SetAngularDrag(0);
    rb->FreezeRotation(c.frozen.x, c.frozen.y, c.frozen.z);
    // A cube has the same inertia about each axis, so a spin about several axes at once stays
    // constant and can be compared directly.
    e->AddComponent<BoxCollider>(glm::vec3(1));
    rb->AddAngularVelocityChange(c.kick);
    // Dividing by the step makes one step of acceleration add the kick a second time: 3 + (3 /
    // 0.02) * 0.02 = 6 on a free axis.
    rb->AddAngularAcceleration(c.kick / H());
    Run(0.5f);
    ExpectVecNear(rb->AngularVelocity(), 2.0f * c.expected, 1e-3f);
    if (c.keepsUp) {
      EXPECT_NEAR(glm::dot(e->GetTransform().Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
    }
    engine.Destroy(e);
    Step();
  }
}

TEST_F(RigidBodyTest, PostHitByABallStaysUprightOnlyWhenTippingIsFrozen) {
  for (bool frozen : {true, false}) {
    SCOPED_TRACE(frozen ? "frozen" : "free");
    // Each case has its own engine, so the toppled post and the ball of one case cannot disturb
    // the other.
    Engine local;
    PhysicsWorld::Install(local);
    Entity* floor = local.CreateEntity("floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(20, 1, 20));
    Entity* post = local.CreateEntity("post");
    post->GetTransform().SetPosition({0, 1, 0});
    auto* rb = post->AddComponent<RigidBody>(5.0f);
    // Turning about y stays free in both cases; only the two tipping axes differ.
    rb->FreezeRotation(frozen, false, frozen);
    post->AddComponent<BoxCollider>(glm::vec3(0.3f, 2, 0.3f));
    Entity* ball = local.CreateEntity("ball");
    // The floor's top is at y = 0 and the post reaches y = 2, so the ball strikes 0.8 above the
    // post's centre and tips it. Its gravity is off, which keeps it at that height on the way.
    ball->GetTransform().SetPosition({-2, 1.8f, 0});
    auto* ballBody = ball->AddComponent<RigidBody>(3.0f);
    ballBody->SetUseGravity(false);
    ballBody->SetVelocity({10, 0, 0});
    ball->AddComponent<SphereCollider>(0.2f);
    // The ball needs about 0.17 s to arrive; the rest of the 1.5 s lets the free post topple. An
    // upright value of 0.9 is a tilt of roughly 26 degrees.
    for (int i = 0; i < 75; ++i) local.Tick(0.02f);
    float upright = glm::dot(post->GetTransform().Up(), glm::vec3(0, 1, 0));
    if (frozen)
      EXPECT_NEAR(upright, 1.0f, 1e-5f);
    else
      EXPECT_LT(upright, 0.9f);
  }
}

TEST_F(RigidBodyTest, FallIsTheSameStepByStepWhenTheStepLengthChanges) {
  RigidBody* rb = Body(Ball({0, 100, 0}));
  // The reference runs in double, so its own rounding stays far below the tolerance.
  double y = 100, v = 0;
  int64_t steps = 0;
  for (float h : {0.02f, 0.0025f, 0.01f}) {
    engine.GetTime().fixedDeltaTime = h;
    // Adding a half rounds to the nearest count, because the float quotient may land just below a
    // whole number. The results are 1, 8 and 2 steps per frame.
    const int perFrame = int(0.02f / h + 0.5f);
    for (int frame = 0; frame < 5; ++frame) {
      engine.Tick(0.02f);
      EXPECT_EQ(engine.GetTime().stepsThisFrame, perFrame);
      for (int i = 0; i < perFrame; ++i) {
        // Velocity is updated before position, matching the semi-implicit order; swapping the two
        // lines would give a different height for each step length.
        v -= 9.81 * h;
        y += v * h;
      }
    }
    steps += 5 * perFrame;
    EXPECT_EQ(world->StepCount(), steps);
    EXPECT_NEAR(rb->Velocity().y, v, 1e-3);
    EXPECT_NEAR(rb->GetTransform().Position().y, y, 1e-3);
  }
  // Three lengths times five frames of 0.02 s make 0.3 s, and the final speed depends only on that
  // total.
  EXPECT_NEAR(rb->Velocity().y, -9.81 * 0.3, 1e-3);
}

}  // namespace
}  // namespace fb::test
