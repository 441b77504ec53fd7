// Bodies inside entity hierarchies: poses written back through parents, child colliders
// riding rigidly, and scripts that move a body's entity.
#include "physics_fixture.h"

#include "platform/core/math_util.h"

namespace fb::test {

namespace {

using HierarchyTest = PhysicsTest;

TEST_F(HierarchyTest, ParentedBodyWithAChildColliderLandsAndKeepsItsChildRigid) {
  Floor();
  // A turned, raised root that is no body itself (the fighter), holding a body (a bone)
  // whose only collider sits on a child entity off to the side.
  Entity* root = engine.CreateEntity("fighter");
  root->GetTransform().SetPositionAndRotation({3, 1, 0}, AngleAxis(90, {0, 1, 0}));
  Entity* bone = engine.CreateEntity("bone", root);
  bone->GetTransform().SetLocalPosition({0, 2, 0});
  bone->AddComponent<RigidBody>();
  Entity* shin = engine.CreateEntity("shin", bone);
  shin->GetTransform().SetLocalPosition({0.5f, 0, 0});
  shin->AddComponent<BoxCollider>(glm::vec3(0.4f));
  Run(2.0f);

  EXPECT_NEAR(root->GetTransform().Position().x, 3, 1e-6f) << "the root is not moved by its body";
  EXPECT_NEAR(shin->GetTransform().Position().y, 0.2f, 0.02f);
  // The shin keeps its place on the bone: local +x of the bone is world -z here.
  glm::vec3 offset = shin->GetTransform().Position() - bone->GetTransform().Position();
  glm::vec3 expected = bone->GetTransform().Rotation() * glm::vec3(0.5f, 0, 0);
  EXPECT_NEAR(glm::length(offset - expected), 0, 1e-4f);
  EXPECT_NEAR(shin->GetTransform().Position().z, -0.5f, 0.01f);
  EXPECT_NEAR(shin->GetTransform().Position().x, 3, 0.01f);
  // The body's centre of mass is the box's centre, so it landed flat instead of tipping.
  EXPECT_NEAR(glm::length(Body(bone)->WorldCenterOfMass() - shin->GetTransform().Position()), 0, 1e-4f);
  EXPECT_NEAR(glm::dot(bone->GetTransform().Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f);
}

TEST_F(HierarchyTest, BodyUnderABodyIsWrittenAfterItsParent) {
  // A hip body with a thigh body as its child entity, falling freely side by side. The
  // thigh's body comes first, so the world meets the child before the parent.
  Entity* hip = engine.CreateEntity("hip");
  hip->GetTransform().SetPosition({0, 10, 0});
  Entity* thigh = engine.CreateEntity("thigh", hip);
  thigh->GetTransform().SetLocalPosition({0, -0.5f, 0});
  thigh->AddComponent<RigidBody>();
  thigh->AddComponent<CapsuleCollider>(0.1f, 0.5f);
  hip->AddComponent<RigidBody>();
  hip->AddComponent<SphereCollider>(0.15f, glm::vec3(0, 0.5f, 0));
  const int steps = 25;
  Step(steps);
  const float h = H(), fallen = 9.81f * h * h * steps * (steps + 1) / 2;
  EXPECT_NEAR(hip->GetTransform().Position().y, 10 - fallen, 1e-3f);
  EXPECT_NEAR(thigh->GetTransform().Position().y, 9.5f - fallen, 1e-3f);
}

TEST_F(HierarchyTest, MovingABodysEntityTeleportsItAndKeepsItsVelocity) {
  Entity* root = engine.CreateEntity("root");
  Entity* ball = Ball({0, 0, 0}, 0.5f, 1, false);
  ball->SetParent(root);
  RigidBody* rb = Body(ball);
  rb->SetVelocity({1, 0, 0});
  Step(5);
  EXPECT_NEAR(ball->GetTransform().Position().x, 5 * H(), 1e-5f);

  ball->GetTransform().SetPosition({0, 3, 0});
  Step();
  EXPECT_NEAR(ball->GetTransform().Position().y, 3, 1e-5f);
  EXPECT_NEAR(ball->GetTransform().Position().x, H(), 1e-5f);
  // Moving the parent carries the body along too.
  root->GetTransform().SetPosition({0, 0, 4});
  Step();
  EXPECT_NEAR(ball->GetTransform().Position().z, 4, 1e-5f);
  EXPECT_NEAR(ball->GetTransform().Position().x, 2 * H(), 1e-5f);
  EXPECT_NEAR(rb->Velocity().x, 1, 1e-6f);
}

}  // namespace
}  // namespace fb::test
