// The game's frame: Euler order z-x-y, turning towards the right, hierarchy conversions.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/engine.h"
#include "platform/core/math_util.h"

namespace fb {
namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Axes, PositiveTurnsFollowTheGameFrame) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 in, out;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // about up: forward turns to the right
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // about right: forward tips down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // about forward: right rolls up
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x then y
      // z first, then x, then y: right -> up (z), -> forward... (x: up tips to +z), then y turns +z to +x
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) ExpectNear(EulerToQuat(c.euler) * c.in, c.out);
}

TEST(Axes, EulerAnglesRoundTrip) {
  const glm::vec3 angles[] = {{10, 20, 30}, {350, 45, 5}, {0, 270, 0}, {80, 190, 300}};
  for (glm::vec3 a : angles) {
    glm::vec3 back = QuatToEuler(EulerToQuat(a));
    ExpectNear(EulerToQuat(back) * glm::vec3(1, 2, 3), EulerToQuat(a) * glm::vec3(1, 2, 3));
    ExpectNear(back, a, 1e-2f);
  }
}

TEST(Axes, LookRotationPointsForwardWithUpKept) {
  glm::quat q = LookRotation({1, 0, 0});
  ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
  ExpectNear(q * glm::vec3(1, 0, 0), {0, 0, -1});
  ExpectNear(LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});  // forward along up still works
}

TEST(Hierarchy, WorldAndLocalConversionsAgree) {
  Engine engine;
  Entity* parent = engine.CreateEntity("p");
  parent->GetTransform().SetLocalPosition({1, 2, 3});
  parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  Entity* child = engine.CreateEntity("c", parent);
  child->GetTransform().SetLocalPosition({0, 0, 1});
  Transform& t = child->GetTransform();
  ExpectNear(t.Position(), {3, 2, 3});  // forward of the parent is +x, scaled by 2
  ExpectNear(t.Forward(), {1, 0, 0});
  ExpectNear(parent->GetTransform().TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(parent->GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent->GetTransform().InverseTransformPoint(t.Position()), {0, 0, 1});
  ExpectNear(parent->GetTransform().InverseTransformVector({2, 0, 0}), {0, 0, 1});
  t.SetPosition({1, 2, 5});
  ExpectNear(t.LocalPosition(), {-1, 0, 0});
  t.SetRotation(glm::quat(1, 0, 0, 0));
  ExpectNear(t.Forward(), {0, 0, 1});
  child->SetParent(nullptr);
  ExpectNear(t.Position(), {1, 2, 5});
}

}  // namespace
}  // namespace fb
