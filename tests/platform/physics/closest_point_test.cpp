// ClosestPoint for every collider shape, and that the simulated shapes have the same size as
// the ones ClosestPoint measures.
#include "physics_fixture.h"

#include <functional>

#include "platform/core/math_util.h"

namespace fb::test {
namespace {

// The low three bits of i pick the signs of x, y and z, giving each corner once. For example, i =
// 5 (binary 101) is (half, -half, half).
std::vector<glm::vec3> CubePoints(float half) {
  std::vector<glm::vec3> pts;
  for (int i = 0; i < 8; ++i) pts.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
  return pts;
}

// The collider is built by a callback, so one table can hold shapes whose constructors take
// different arguments.
struct ClosestCase {
  const char* name;
  std::function<void(Entity&)> make;
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
  glm::vec3 query;
  glm::vec3 expected;  // equal to query when the query lies inside
};

const glm::quat NONE(1, 0, 0, 0);
// These factories return a callback that captures its arguments by value, since it runs long after
// the table row was built. They must stay above the tables, as objects in one file are initialised
// in the order they are defined.
auto box = [](glm::vec3 size, glm::vec3 center = glm::vec3(0)) {
  return [=](Entity& e) { e.AddComponent<BoxCollider>(size, center); };
};
auto sphere = [](float r, glm::vec3 center = glm::vec3(0)) {
  return [=](Entity& e) { e.AddComponent<SphereCollider>(r, center); };
};
// h is the full height including both caps: radius 0.5 and height 3 put the top at y = 1.5, not at
// 2.
auto capsule = [](float r, float h) { return [=](Entity& e) { e.AddComponent<CapsuleCollider>(r, h); }; };
auto hull = [](std::vector<glm::vec3> pts) { return [=](Entity& e) { e.AddComponent<ConvexHullCollider>(pts); }; };

// Scale applies to the collider's centre as well as its size. A unit box centred at x = 0.5 spans
// 0 to 1, and scaled by 2 along x it spans 0 to 2, so a query at x = 5 gives 2. The turned box
// reaches half its diagonal, 1.414, from its centre at x = 1.
const ClosestCase CLOSEST_CASES[] = {
    {"box outside a face", box(glm::vec3(2)), {0, 0, 0}, NONE, glm::vec3(1), {3, 0.5f, 0}, {1, 0.5f, 0}},
    {"box outside a corner", box(glm::vec3(2)), {0, 0, 0}, NONE, glm::vec3(1), {3, 3, -3}, {1, 1, -1}},
    {"box inside", box(glm::vec3(2)), {0, 0, 0}, NONE, glm::vec3(1), {0.5f, -0.9f, 0.2f}, {0.5f, -0.9f, 0.2f}},
    {"box turned 45 degrees", box(glm::vec3(2)), {1, 0, 0}, AngleAxis(45, {0, 1, 0}), glm::vec3(1), {4, 0, 0},
     {1 + 1.41421356f, 0, 0}},
    {"box scaled with offset centre", box(glm::vec3(1), {0.5f, 0, 0}), {0, 0, 0}, NONE, {2, 1, 1}, {5, 0, 0}, {2, 0, 0}},
    {"sphere outside", sphere(1), {0, 2, 0}, NONE, glm::vec3(1), {0, 5, 0}, {0, 3, 0}},
    {"sphere inside", sphere(1), {0, 2, 0}, NONE, glm::vec3(1), {0, 2.5f, 0.3f}, {0, 2.5f, 0.3f}},
    {"sphere scaled with offset centre", sphere(0.5f, {1, 0, 0}), {0, 0, 0}, NONE, glm::vec3(2), {2, 0, 5}, {2, 0, 1}},
    {"capsule beside the shaft", capsule(0.5f, 3), {0, 0, 0}, NONE, glm::vec3(1), {2, 1, 0}, {0.5f, 1, 0}},
    {"capsule above a cap", capsule(0.5f, 3), {0, 0, 0}, NONE, glm::vec3(1), {0, 4, 0}, {0, 1.5f, 0}},
    {"capsule inside a cap", capsule(0.5f, 3), {0, 0, 0}, NONE, glm::vec3(1), {0.2f, 1.3f, 0}, {0.2f, 1.3f, 0}},
    {"capsule lying along x", capsule(0.5f, 3), {0, 0, 0}, AngleAxis(90, {0, 0, 1}), glm::vec3(1), {5, 0, 0},
     {1.5f, 0, 0}},
    {"capsule shorter than its caps is a sphere", capsule(1, 1), {0, 0, 0}, NONE, glm::vec3(1), {0, 3, 0}, {0, 1, 0}},
    {"hull outside a face", hull(CubePoints(0.5f)), {0, 0, 0}, NONE, glm::vec3(1), {2, 0.1f, 0}, {0.5f, 0.1f, 0}},
    {"hull outside an edge, scaled", hull(CubePoints(0.5f)), {0, 1, 0}, NONE, glm::vec3(2), {3, 4, 0}, {1, 2, 0}},
    {"hull inside", hull(CubePoints(0.5f)), {0, 0, 0}, NONE, glm::vec3(1), {0.1f, 0.2f, -0.3f}, {0.1f, 0.2f, -0.3f}},
};

TEST(ClosestPointTest, NearestPointOnEachShapeOrThePointItselfInside) {
  Engine engine;
  PhysicsWorld::Install(engine);
  for (const ClosestCase& c : CLOSEST_CASES) {
    SCOPED_TRACE(c.name);
    Entity* e = engine.CreateEntity(c.name);
    e->GetTransform().SetPositionAndRotation(c.position, c.rotation);
    e->GetTransform().SetLocalScale(c.scale);
    c.make(*e);
    // No Tick runs between building the entity and this query, so ClosestPoint must work from the
    // current transform without waiting for a physics step. The shapes of earlier rows are still
    // in the world and must not affect the answer.
    glm::vec3 got = e->GetComponent<Collider>()->ClosestPoint(c.query);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-3f);
  }
}

// Describes a shape dropped onto a floor. The rest height is half the shape's scaled vertical
// size, as each one is centred on its entity.
struct RestCase {
  const char* name;
  std::function<void(Entity&)> make;
  glm::vec3 scale;
  float restHeight;  // of the entity above a floor at y = 0
};

// In the scaled box, a height of 1 times a scale of 2 gives a rest height of 1. The upright
// capsule rests at 0.5, half its full height, which again shows that the height includes the caps.
const RestCase REST_CASES[] = {
    {"box", box({1, 0.4f, 1}), glm::vec3(1), 0.2f},
    {"thin box (blade)", box({0.5f, 0.02f, 0.5f}), glm::vec3(1), 0.01f},
    {"scaled box", box(glm::vec3(1)), {1, 2, 1}, 1.0f},
    {"sphere", sphere(0.3f), glm::vec3(1), 0.3f},
    {"upright capsule", capsule(0.2f, 1.0f), glm::vec3(1), 0.5f},
    {"hull cube", hull(CubePoints(0.25f)), glm::vec3(1), 0.25f},
};

TEST(ClosestPointTest, SimulatedShapesRestAtTheirMeasuredSize) {
  for (const RestCase& c : REST_CASES) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that no earlier body lies where the next one falls.
    Engine engine;
    PhysicsWorld::Install(engine);
    Entity* floor = engine.CreateEntity("floor");
    // The floor box is 1 high, so its centre at -0.5 puts its top at y = 0.
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(10, 1, 10));
    Entity* e = engine.CreateEntity(c.name);
    // Starts slightly above rest, so the final height is the result of a real contact and not of
    // the starting position.
    e->GetTransform().SetPosition({0, c.restHeight + 0.05f, 0});
    e->GetTransform().SetLocalScale(c.scale);
    // Without the freeze a shape could tip over, the capsule above all, and its rest height would
    // no longer be half its height.
    e->AddComponent<RigidBody>()->FreezeRotation(true, true, true);
    c.make(*e);
    // 75 steps of 0.02 s give the body 1.5 s to fall and settle.
    for (int i = 0; i < 75; ++i) engine.Tick(0.02f);
    EXPECT_NEAR(e->GetTransform().Position().y, c.restHeight, 0.01f);
    // Asked from far below, ClosestPoint returns the underside of the shape. It must meet the
    // floor's top at 0, so a simulated shape larger or smaller than the measured one would fail
    // here or in the height check above.
    glm::vec3 bottom = e->GetComponent<Collider>()->ClosestPoint({0, -5, 0});
    EXPECT_NEAR(bottom.y, 0.0f, 0.01f);
  }
}

}  // namespace
}  // namespace fb::test
