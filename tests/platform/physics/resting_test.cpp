// Long round bodies on the floor: one left lying stays put however it was set down, and one
// pushed into a roll only ever loses speed. (Contact points carried over from earlier steps
// used to sit behind the line of touch of a rolling body and drive it on, so a limb lying on
// the floor spun up about its long axis by itself.)
#include "physics_fixture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math_util.h"

namespace fb::test {
namespace {

class RestingTest : public PhysicsTest {
 protected:
  RestingTest() { engine.GetTime().fixedDeltaTime = 0.01f; }

  // A limb of `radius` lying along x with its lowest point on the floor, its collider offset
  // by `center` in its own frame (a bone hung from its joint).
  Entity* Limb(float radius, glm::vec3 center, bool hull = false) {
    Entity* e = engine.CreateEntity("limb");
    const glm::quat lying = AngleAxis(90, {0, 0, 1});
    e->GetTransform().SetPositionAndRotation(glm::vec3(0, radius, 0) - lying * center, lying);
    auto* rb = e->AddComponent<RigidBody>(1.0f);
    rb->SetAngularDrag(0);
    if (hull) {
      // A 24-sided prism along its own y.
      std::vector<glm::vec3> points;
      for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * float(i) / 24.0f;
        for (float y : {-0.2f, 0.2f}) points.push_back(center + glm::vec3(radius * std::cos(a), y, radius * std::sin(a)));
      }
      e->AddComponent<ConvexHullCollider>(points);
    } else {
      e->AddComponent<CapsuleCollider>(radius, 0.42f, center);
    }
    return e;
  }
};

struct RestCase {
  const char* name;
  glm::vec3 center;
  bool wasKinematic;  // posed first, then let go
  float bounciness;
  float rollingFriction = 0;
};

const RestCase REST_CASES[] = {
    {"centred", {0, 0, 0}, false, 0},
    {"centred, let go from kinematic", {0, 0, 0}, true, 0},
    {"hung from its end", {0, -0.2f, 0}, false, 0},
    {"hung from its end, let go from kinematic", {0, -0.2f, 0}, true, 0},
    {"bouncy", {0, 0, 0}, false, 0.5f},
    // Rolling friction works on the body's turning from its very first step.
    {"resisting rolling, let go from kinematic", {0, -0.2f, 0}, true, 0, 0.02f},
};

TEST_F(RestingTest, CapsuleLeftLyingNeitherSpinsNorDrifts) {
  Floor();
  for (const RestCase& c : REST_CASES) {
    SCOPED_TRACE(c.name);
    Entity* e = Limb(0.05f, c.center);
    RigidBody* rb = Body(e);
    rb->SetBounciness(c.bounciness);
    rb->SetRollingFriction(c.rollingFriction);
    if (c.wasKinematic) {
      rb->SetKinematic(true);
      Run(0.2f);
      rb->SetKinematic(false);
    }
    Step();
    const glm::vec3 start = rb->WorldCenterOfMass();
    float fastestSpin = 0;
    for (int i = 0; i < int(4.0f / H()); ++i) {
      Step();
      fastestSpin = std::max(fastestSpin, glm::length(rb->AngularVelocity()));
    }
    const glm::vec3 end = rb->WorldCenterOfMass();
    EXPECT_LT(fastestSpin, 0.05f);
    EXPECT_LT(glm::distance(glm::vec2(start.x, start.z), glm::vec2(end.x, end.z)), 0.005f) << "it creeps";
    EXPECT_NEAR(end.y, 0.05f, 0.005f) << "it lies on the floor";
    engine.Destroy(e);
    Step();
  }
}

struct RollCase {
  const char* name;
  float radius;
  glm::vec3 center;
  bool hull;
  float push;  // m/s across the long axis
};

const RollCase ROLL_CASES[] = {
    {"thin capsule", 0.05f, {0, 0, 0}, false, 0.5f},
    {"thin capsule, slow", 0.05f, {0, 0, 0}, false, 0.1f},
    {"capsule hung from its end", 0.05f, {0, -0.2f, 0}, false, 0.5f},
    {"thick capsule", 0.25f, {0, 0, 0}, false, 0.5f},
    {"many-sided prism", 0.08f, {0, 0, 0}, true, 0.8f},
};

TEST_F(RestingTest, PushedIntoARollItOnlyEverSlowsDown) {
  Floor();
  for (const RollCase& c : ROLL_CASES) {
    SCOPED_TRACE(c.name);
    Entity* e = Limb(c.radius, c.center, c.hull);
    RigidBody* rb = Body(e);
    Run(0.2f);
    rb->SetVelocity({0, 0, c.push});
    // Friction first turns the slide into a roll; a many-sided body's speed then rises and
    // falls with each face, so peaks are compared.
    Run(0.5f);
    float rolling = 0, spinning = 0;
    for (int i = 0; i < int(0.5f / H()); ++i) {
      Step();
      rolling = std::max(rolling, glm::length(rb->Velocity()));
      spinning = std::max(spinning, glm::length(rb->AngularVelocity()));
    }
    EXPECT_GT(rolling, 0.0f);
    float fastest = 0, fastestSpin = 0;
    for (int i = 0; i < int(5.0f / H()); ++i) {
      Step();
      fastest = std::max(fastest, glm::length(rb->Velocity()));
      fastestSpin = std::max(fastestSpin, glm::length(rb->AngularVelocity()));
    }
    EXPECT_LT(fastest, rolling * 1.05f + 0.01f) << "it gains speed";
    EXPECT_LT(fastestSpin, spinning * 1.05f + 0.2f) << "it spins up";
    EXPECT_GT(e->GetTransform().Position().y, -0.01f);
    engine.Destroy(e);
    Step();
  }
}

}  // namespace
}  // namespace fb::test
