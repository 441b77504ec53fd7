// Contact-begin events: who receives them, which way the normals point, what they name.
#include "physics_fixture.h"

namespace fb::test {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, BallOnStaticFloorReportsOpposedNormalsToBothSides) {
  Entity* floor = Floor();
  Entity* ball = Ball({0, 1.5f, 0});
  Probe* ballProbe = AddProbe(ball);
  Probe* floorProbe = AddProbe(floor);
  Run(1.5f);

  ASSERT_EQ(ballProbe->collisions.size(), 1u) << "one begin while the ball lands and rests";
  ASSERT_EQ(floorProbe->collisions.size(), 1u);
  const Collision& onBall = ballProbe->collisions[0];
  const Collision& onFloor = floorProbe->collisions[0];
  ASSERT_GT(onBall.contactCount, 0);
  for (int i = 0; i < onBall.contactCount; ++i) {
    EXPECT_NEAR(onBall.contacts[i].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onBall.contacts[i].point.y, 0.0f, 0.05f);
    EXPECT_LT(onBall.contacts[i].separation, 0.02f);  // measured before the step moved it
  }
  for (int i = 0; i < onFloor.contactCount; ++i) EXPECT_NEAR(onFloor.contacts[i].normal.y, -1.0f, 1e-3f);

  EXPECT_EQ(onBall.otherEntity, floor);
  EXPECT_EQ(onBall.otherCollider, floor->GetComponent<Collider>());
  EXPECT_EQ(onBall.otherBody, nullptr);
  EXPECT_EQ(onBall.thisCollider, ball->GetComponent<Collider>());
  EXPECT_EQ(onFloor.otherEntity, ball);
  EXPECT_EQ(onFloor.otherBody, Body(ball));
  // Dropped from 1 m: about 4.4 m/s at impact; the floor, seen from the ball, comes up.
  EXPECT_NEAR(onBall.relativeVelocity.y, 4.4f, 0.3f);
  EXPECT_NEAR(onFloor.relativeVelocity.y, -4.4f, 0.3f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, TwoDynamicBodiesEachGetTheNormalFromTheOther) {
  Entity* left = Ball({-1, 0, 0}, 0.5f, 1, false);
  Entity* right = Ball({1, 0, 0}, 0.5f, 3, false);
  Body(left)->SetVelocity({2, 0, 0});
  Body(right)->SetVelocity({-2, 0, 0});
  Probe* l = AddProbe(left);
  Probe* r = AddProbe(right);
  Run(0.5f);

  ASSERT_EQ(l->collisions.size(), 1u);
  ASSERT_EQ(r->collisions.size(), 1u);
  EXPECT_NEAR(l->collisions[0].contacts[0].normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(r->collisions[0].contacts[0].normal.x, 1.0f, 1e-3f);
  EXPECT_NEAR(l->collisions[0].relativeVelocity.x, -4.0f, 0.1f);
  EXPECT_EQ(l->collisions[0].otherBody, Body(right));
  EXPECT_EQ(r->collisions[0].otherBody, Body(left));
  // The heavier ball wins: both now move left.
  EXPECT_LT(Body(left)->Velocity().x, 0);
  EXPECT_LT(Body(right)->Velocity().x, 0);
}

TEST_F(ContactTest, ChildColliderEventsNameTheChildAndReachTheBodyEntity) {
  Floor();
  Entity* body = engine.CreateEntity("body");
  body->GetTransform().SetPosition({0, 1.0f, 0});
  body->AddComponent<RigidBody>(2.0f);
  Entity* foot = engine.CreateEntity("foot", body);
  foot->GetTransform().SetLocalPosition({0, -0.5f, 0});
  auto* footBox = foot->AddComponent<BoxCollider>(glm::vec3(0.4f));
  Probe* bodyProbe = AddProbe(body);
  Probe* footProbe = AddProbe(foot);
  Run(1.0f);

  ASSERT_EQ(footProbe->collisions.size(), 1u);
  ASSERT_EQ(bodyProbe->collisions.size(), 1u);
  EXPECT_EQ(bodyProbe->collisions[0].thisCollider, footBox);
  EXPECT_EQ(footBox->AttachedBody(), Body(body));
  // The box is the only solid collider: it rests on the floor and the body entity sits
  // 0.5 m above its centre.
  EXPECT_NEAR(foot->GetTransform().Position().y, 0.2f, 0.02f);
  EXPECT_NEAR(body->GetTransform().Position().y, 0.7f, 0.02f);
}

TEST_F(ContactTest, ColliderAddedDuringPlayJoinsTheBody) {
  Entity* floor = Floor();
  Entity* ball = Ball({0, 0.5f, 0});
  Run(0.5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);

  // A wide plate under the ball, reaching below the floor's top: it pushes the body up.
  Entity* plate = engine.CreateEntity("plate", ball);
  plate->GetTransform().SetLocalPosition({0, -0.6f, 0});
  auto* box = plate->AddComponent<BoxCollider>(glm::vec3(2, 0.2f, 2));
  Probe* probe = AddProbe(ball);
  Run(1.5f);

  EXPECT_NEAR(ball->GetTransform().Position().y, 0.7f, 0.03f);
  ASSERT_FALSE(probe->collisions.empty());
  EXPECT_EQ(probe->collisions[0].thisCollider, box);
  EXPECT_EQ(probe->collisions[0].otherEntity, floor);
}

}  // namespace
}  // namespace fb::test
