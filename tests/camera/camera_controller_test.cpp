// The camera rig on the engine: start placement, trigger exits, the glide and slow motion.
#include <gtest/gtest.h>

#include "camera/camera_controller.h"
#include "camera/camera_math.h"
#include "camera/camera_trigger.h"
#include "platform/core/engine.h"
#include "platform/core/math_util.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "support/probe.h"

namespace fb {
namespace {

struct Rig {
  Rig() {
    PhysicsWorld::Install(engine);
    engine.screenSize = {1080, 2520};
    Entity* cam = engine.CreateEntity("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    rig = cam->AddComponent<CameraController>();
    rig->CameraAngleNormal = EulerToQuat({30, 0, 0});
    rig->dampsSpeed = 50;
    cam->GetTransform().SetRotation(rig->CameraAngleNormal);
    for (int i = 0; i < 4; ++i) {
      Entity* t = engine.CreateEntity("trigger");
      t->GetTransform().SetPosition({0, 0, i * 10.0f});
      Entity* marker = engine.CreateEntity("marker");
      marker->GetTransform().SetPosition({0, 6, i * 10.0f - 8});
      auto* ct = t->AddComponent<CameraTrigger>();
      ct->CameraPositionTransform = marker;
      triggers.emplace_back(ct);
    }
    player = engine.CreateEntity("player");
    player->SetTag("Player");
    body = player->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    test::Frames(engine, 1);
  }
  Engine engine;
  Camera* camera;
  CameraController* rig;
  std::vector<Ref<CameraTrigger>> triggers;
  Entity* player;
  RigidBody* body;
};

TEST(CameraControllerTest, StartsAtTheStartPositionWithTheReferenceFromTheFirstTrigger) {
  Rig r;
  r.rig->InitializeCamera(r.player, r.triggers, 2);
  EXPECT_EQ(r.rig->GetTransform().Position(), glm::vec3(0, 6, 12));
  EXPECT_NEAR(r.camera->fieldOfView, 21.0f, 1e-4f);
  EXPECT_NEAR(r.rig->DistanceFromTriggerToCamPos(), 10.0f, 1e-5f);
  EXPECT_NEAR(r.rig->InitHeightAtDist(), FrustumHeightAtDistance(10, 21), 1e-5f);
  EXPECT_NEAR(r.rig->InitHeightAtDistForSlomo(), r.rig->InitHeightAtDist() * 0.5f, 1e-6f);
  EXPECT_EQ(CameraController::OfMainCamera(r.engine), r.rig);
}

TEST(CameraControllerTest, TriggerExitsSelectPositionsAndTheGlideStopsWithinOneUnit) {
  struct Case {
    int trigger;
    float vz;
    bool moves;
    glm::vec3 target;
  } cases[] = {
      {2, 3, true, {0, 6, 12}}, {2, -3, true, {0, 6, 2}}, {2, 0, true, {0, 6, 2}},
      {3, 3, false, {0, 6, -8}}, {0, -3, false, {0, 6, -8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trigger << " vz " << c.vz);
    Rig r;
    r.rig->InitializeCamera(r.player, r.triggers, 0);
    r.body->SetVelocity({0, 0, c.vz});
    r.rig->PlayerLeftCameraTrigger(r.triggers[static_cast<size_t>(c.trigger)].Get());
    EXPECT_EQ(r.rig->IsChangingPosition(), c.moves);
    EXPECT_EQ(r.rig->targetPosition, c.target);
    int frames = 0;
    while (r.rig->IsChangingPosition() && frames < 2000) {
      r.engine.Tick(1 / 60.0f);
      ++frames;
    }
    EXPECT_LT(glm::distance(r.rig->GetTransform().Position(), c.target), 1.0f);
    EXPECT_NEAR(glm::abs(glm::dot(r.rig->GetTransform().Rotation(), r.rig->CameraAngleNormal)), 1.0f, 1e-5f)
        << "a glide never turns the camera";
  }
}

TEST(CameraControllerTest, SlowMotionFollowsTheBodyAndRestoresTheView) {
  Rig r;
  r.rig->InitializeCamera(r.player, r.triggers, 0);
  Entity* struck = r.engine.CreateEntity("bone");
  struck->GetTransform().SetPosition({1, 1, 5});
  r.rig->SetSlomoMode(true, &struck->GetTransform(), 1.0f);
  for (int i = 0; i < 20; ++i) {
    r.engine.Tick(0.02f);
    glm::vec3 offset = r.rig->GetTransform().Position() - struck->GetTransform().Position();
    EXPECT_GE(offset.y, 0.2f - 1e-4f);
    EXPECT_LE(offset.y, 4.0f + 1e-4f);
    EXPECT_GT(glm::dot(r.rig->GetTransform().Forward(), -glm::normalize(offset)), 0.999f);
    float d = glm::length(offset);
    EXPECT_NEAR(r.camera->fieldOfView, FOVForHeightAndDistance(r.rig->InitHeightAtDistForSlomo(), d), 1e-3f);
  }
  r.rig->SetSlomoMode(false, nullptr, 1.0f);
  EXPECT_NEAR(r.camera->fieldOfView, 21.0f, 1e-3f);
  EXPECT_NEAR(glm::abs(glm::dot(r.rig->GetTransform().Rotation(), r.rig->CameraAngleNormal)), 1.0f, 1e-5f);
  EXPECT_EQ(r.rig->GetTransform().Position(), glm::vec3(0, 6, -8));
}

}  // namespace
}  // namespace fb
