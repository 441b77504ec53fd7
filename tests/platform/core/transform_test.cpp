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

// A reader that keeps the stamp of its last read: the pose comes exactly as
// GetPositionAndRotation gives it, nothing is written while the chain stands still, and a
// change anywhere above is seen.
TEST(Hierarchy, APoseReadOnlyWhenItsChainChangedIsTheWholeWalksPose) {
  Engine engine;
  Entity* top = engine.CreateEntity("top");
  top->GetTransform().SetLocalPosition({1, 2, 3});
  top->GetTransform().SetLocalEulerAngles({10, 70, 5});
  top->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
  Entity* mid = engine.CreateEntity("mid", top);
  mid->GetTransform().SetLocalPosition({0.3f, 0.9f, -0.2f});
  mid->GetTransform().SetLocalEulerAngles({-30, 15, 40});
  Entity* leaf = engine.CreateEntity("leaf", mid);
  leaf->GetTransform().SetLocalPosition({0, -0.45f, 0.1f});
  leaf->GetTransform().SetLocalEulerAngles({5, 0, -60});
  const Transform& t = leaf->GetTransform();

  auto expectWalk = [&](glm::vec3 p, glm::quat q) {
    glm::vec3 wp;
    glm::quat wq;
    t.GetPositionAndRotation(&wp, &wq);
    EXPECT_EQ(p, wp);
    EXPECT_EQ(q, wq);
  };
  glm::vec3 p;
  glm::quat q;
  const uint64_t first = t.StampAndPoseIfNewer(0, &p, &q);
  EXPECT_EQ(first, t.ChainStamp());
  expectWalk(p, q);

  glm::vec3 untouched(42);
  glm::quat untouchedQ(0, 1, 0, 0);
  EXPECT_EQ(t.StampAndPoseIfNewer(first, &untouched, &untouchedQ), first);
  EXPECT_EQ(untouched, glm::vec3(42));
  EXPECT_EQ(untouchedQ, glm::quat(0, 1, 0, 0));

  top->GetTransform().SetLocalEulerAngles({0, -20, 0});
  const uint64_t second = t.StampAndPoseIfNewer(first, &p, &q);
  EXPECT_GT(second, first);
  expectWalk(p, q);
  // An entity without a parent is its own local pose.
  EXPECT_EQ(top->GetTransform().StampAndPoseIfNewer(0, &p, &q), top->GetTransform().ChainStamp());
  EXPECT_EQ(p, top->GetTransform().LocalPosition());
  EXPECT_EQ(q, top->GetTransform().LocalRotation());
}

}  // namespace
}  // namespace fb
