// Layer filtering: the matrix decides which layers meet, and a layer change at run time
// takes effect at the next step.
#include "physics_fixture.h"

#include <utility>

namespace fb::test {
namespace {

// Runs small scenes in which a layer matrix decides whether a ball is held up by a floor or falls
// through it, and reads the result from the ball's height or a trigger probe's counts. The
// table-driven test builds a new engine for each row, with the matrix fixed before the world is
// installed. The fixture tests let a ball settle first, then change its layer or the world's
// matrix in mid-run. The last test plays one heap twice and compares the final poses bit for bit.
struct LayerCase {
  const char* name;
  int ballLayer;
  int floorLayer;
  std::vector<std::pair<int, int>> switchedOff;
  bool rests;
};

const LayerCase LAYER_CASES[] = {
    {"everything meets by default", 0, 0, {}, true},
    {"pair switched off", 1, 2, {{1, 2}}, false},
    {"pair switched off the other way round", 1, 2, {{2, 1}}, false},
    {"other pairs off, this one still on", 1, 2, {{1, 1}, {2, 2}, {1, 3}, {0, 2}}, true},
    {"a layer switched off against itself", 5, 5, {{5, 5}}, false},
    {"highest layer", 31, 0, {{31, 0}}, false},
};

TEST(LayerMatrixTest, BallRestsOnTheFloorOnlyWhenTheLayersMeet) {
  for (const LayerCase& c : LAYER_CASES) {
    SCOPED_TRACE(c.name);
    LayerMatrix layers;
    // Each pair is set in one order only, so the symmetry check below also proves that {2, 1}
    // switches off ball layer 1 against floor layer 2.
    for (auto [a, b] : c.switchedOff) layers.SetCollision(a, b, false);
    EXPECT_EQ(layers.Collides(c.ballLayer, c.floorLayer), layers.Collides(c.floorLayer, c.ballLayer));
    Engine engine;
    PhysicsWorld::Install(engine, layers);
    Entity* floor = engine.CreateEntity("floor");
    floor->SetLayer(c.floorLayer);
    // The box is 1 m thick, so its top is at y = 0 and a resting ball of radius 0.5 has its centre
    // at 0.5.
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(10, 1, 10));
    Entity* ball = engine.CreateEntity("ball");
    ball->SetLayer(c.ballLayer);
    ball->GetTransform().SetPosition({0, 1, 0});
    ball->AddComponent<RigidBody>();
    ball->AddComponent<SphereCollider>(0.5f);
    // 50 ticks of 0.02 s make one second: free fall from y = 1 covers about 4.9 m, far past the -1
    // limit, while landing needs a drop of only 0.5 m.
    for (int i = 0; i < 50; ++i) engine.Tick(0.02f);
    if (c.rests)
      EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
    else
      EXPECT_LT(ball->GetTransform().Position().y, -1.0f);
  }
}

constexpr int FLOOR = 1;
constexpr int DEAD = 3;   // meets only the floor
constexpr int GHOST = 4;  // meets nothing

LayerMatrix GameLayers() {
  LayerMatrix m;
  // SetOnly takes a bit mask of layers: 1u << FLOOR is 2, and 0 leaves no partner at all.
  m.SetOnly(DEAD, 1u << FLOOR);
  m.SetOnly(GHOST, 0);
  return m;
}

class LayerChangeTest : public PhysicsTest {
 protected:
  // The base constructor installs the world, so the matrix has to be passed here to be in force
  // from the first step.
  LayerChangeTest() : PhysicsTest(GameLayers()) {}
};

TEST_F(LayerChangeTest, MovingABodyToAnotherLayerRefiltersItsPairsAtTheNextStep) {
  Floor()->SetLayer(FLOOR);
  // Above the floor's top: the zone overlaps only the ball.
  Entity* zone = StaticBox({0, 0.75f, 0}, {2, 1, 2}, true);
  Probe* zoneProbe = AddProbe(zone);
  Entity* ball = Ball({0, 0.5f, 0});
  Run(0.5f);
  ASSERT_EQ(zoneProbe->enters.size(), 1u);

  ball->SetLayer(DEAD);
  Step(2);
  // Refiltering does send an exit, unlike disabling or destroying a collider, which leaves
  // silently.
  EXPECT_EQ(zoneProbe->exits.size(), 1u) << "the dead body no longer meets the trigger";
  Run(0.5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f) << "but still lies on the floor";

  ball->SetLayer(GHOST);
  Run(1.0f);
  EXPECT_LT(ball->GetTransform().Position().y, -1.0f);
  EXPECT_EQ(zoneProbe->enters.size(), 1u);
}

TEST_F(LayerChangeTest, ReplacingTheMatrixRefiltersPairsAlreadyInTheWorld) {
  Floor()->SetLayer(FLOOR);
  Entity* ball = Ball({0, 0.5f, 0});
  ball->SetLayer(2);
  Run(0.5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
  LayerMatrix m = GameLayers();
  // Layer 2 is untouched by GameLayers, so this pair is the only difference from the matrix that
  // held the ball up.
  m.SetCollision(2, FLOOR, false);
  world->SetLayers(m);
  Run(1.0f);
  EXPECT_LT(ball->GetTransform().Position().y, -1.0f);
}

TEST(TriggerLayerTest, WhatATriggerMeetsLeavesTheBodiesMovingAsBefore) {
  // A heap of balls and boxes tumbling onto a floor, inside a trigger box that either meets
  // their layer or not. The trigger pushes nothing, so the heap must come to rest exactly the
  // same way: Bullet's contact order may not follow pairs that have no say in the solution.
  auto run = [](bool triggerMeetsHeap) {
    constexpr int HEAP = 1, ZONE = 2;
    LayerMatrix layers;
    // The only difference between the two runs.
    layers.SetCollision(ZONE, HEAP, triggerMeetsHeap);
    Engine engine;
    PhysicsWorld::Install(engine, layers);
    Entity* floor = engine.CreateEntity("floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(8, 1, 8));
    Entity* zone = engine.CreateEntity("zone");
    zone->SetLayer(ZONE);
    zone->GetTransform().SetPosition({0.3f, 1.5f, 0.2f});
    zone->AddComponent<BoxCollider>(glm::vec3(2.2f, 3, 2.4f))->SetTrigger(true);
    std::vector<Entity*> heap;
    for (int i = 0; i < 24; ++i) {
      Entity* e = engine.CreateEntity("piece");
      e->SetLayer(HEAP);
      // Integer division stacks five pieces to a level, while the cycles of 5 and 4 stagger them:
      // piece 7 starts at x = 0, y = 0.9, z = 0.31.
      e->GetTransform().SetPosition({-0.9f + 0.45f * (i % 5), 0.4f + 0.5f * (i / 5), -0.8f + 0.37f * (i % 4)});
      e->AddComponent<RigidBody>(1.0f);
      if (i % 2)
        e->AddComponent<BoxCollider>(glm::vec3(0.35f));
      else
        e->AddComponent<SphereCollider>(0.2f);
      heap.push_back(e);
    }
    for (int i = 0; i < 150; ++i) engine.Tick(engine.GetTime().fixedDeltaTime);
    std::vector<float> poses;
    for (Entity* e : heap) {
      const glm::vec3 p = e->GetTransform().Position();
      const glm::quat q = e->GetTransform().Rotation();
      // Seven floats per piece, which the failure message relies on: index 16 is piece 2, value 2,
      // its z.
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
  };
  const std::vector<float> met = run(true), apart = run(false);
  ASSERT_EQ(met.size(), apart.size());
  // Exact equality is intended; a tolerance would hide a changed contact order.
  for (size_t i = 0; i < met.size(); ++i) ASSERT_EQ(met[i], apart[i]) << "piece " << i / 7 << ", value " << i % 7;
}

}  // namespace
}  // namespace fb::test
