// The camera rig on the engine: start placement, trigger exits, the glide and slow motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// Builds a small scene on a real engine, with a tagged camera, four triggers in a row along z and
// a player body, and the tests drive the camera rig through it. A test first calls
// InitializeCamera with the player, the triggers and a start index, since that sets the position
// and the reference heights used later. It then starts a glide by reporting a trigger exit, or a
// close-up with SetSlomoMode, and lets Engine::Tick move the camera. Each test, or each case in a
// table, builds a new Rig so that no velocity or glide carries over.
struct Rig {
  Rig() {
    PhysicsWorld::Install(engine);
    engine.screenSize = {1080, 2520};
    Entity* cam = engine.CreateEntity("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    rig = cam->AddComponent<CameraController>();
    rig->CameraAngleNormal = EulerToQuat({30, 0, 0});
    // The glide test in camera_math_test.cpp uses the same 50, multiplied by the frame time, as
    // its smoothing time.
    rig->dampsSpeed = 50;
    cam->GetTransform().SetRotation(rig->CameraAngleNormal);
    for (int i = 0; i < 4; ++i) {
      Entity* t = engine.CreateEntity("trigger");
      t->GetTransform().SetPosition({0, 0, i * 10.0f});
      Entity* marker = engine.CreateEntity("marker");
      // Marker i is 6 up and 8 back from trigger i, so the two are 10 apart (36 + 64 = 100). The
      // camera positions are therefore at z -8, 2, 12 and 22.
      marker->GetTransform().SetPosition({0, 6, i * 10.0f - 8});
      auto* ct = t->AddComponent<CameraTrigger>();
      ct->CameraPositionTransform = marker;
      triggers.emplace_back(ct);
    }
    player = engine.CreateEntity("player");
    player->SetTag("Player");
    body = player->AddComponent<RigidBody>();
    // Without gravity, nothing pulls the player down or adds to the velocity a test gives it.
    body->SetUseGravity(false);
    test::Frames(engine, 1);
  }
  // Declared first and so destroyed last, after the Refs in triggers. The plain pointers below
  // refer to objects made through the engine and do not own them.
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
  // The 1080x2520 screen set in Rig gives 2520 / 1080 * 9 = 21 degrees.
  EXPECT_NEAR(r.camera->fieldOfView, 21.0f, 1e-4f);
  EXPECT_NEAR(r.rig->DistanceFromTriggerToCamPos(), 10.0f, 1e-5f);
  EXPECT_NEAR(r.rig->InitHeightAtDist(), FrustumHeightAtDistance(10, 21), 1e-5f);
  // The close-up shows half the normal height: about 1.85 units instead of 3.71.
  EXPECT_NEAR(r.rig->InitHeightAtDistForSlomo(), r.rig->InitHeightAtDist() * 0.5f, 1e-6f);
  EXPECT_EQ(CameraController::OfMainCamera(r.engine), r.rig);
}

TEST(CameraControllerTest, TriggerExitsSelectPositionsAndTheGlideStopsWithinOneUnit) {
  struct Case {
    int trigger;
    float vz;
    bool moves;
    glm::vec3 target;
    float playerZ = 0;  // a player at a standstill heads to the side of the trigger it is on
  } cases[] = {
      {2, 3, true, {0, 6, 12}}, {2, -3, true, {0, 6, 2}}, {2, 0, true, {0, 6, 2}}, {2, 0, true, {0, 6, 12}, 25},
      {2, 0.01f, true, {0, 6, 2}}, {3, 3, false, {0, 6, -8}}, {0, -3, false, {0, 6, -8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trigger << " vz " << c.vz << " z " << c.playerZ);
    Rig r;
    r.player->GetTransform().SetPosition({0, 0, c.playerZ});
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
    // Once stopped the camera stays where it is, short of the exact point.
    const glm::vec3 stopped = r.rig->GetTransform().Position();
    for (int i = 0; i < 30; ++i) r.engine.Tick(1 / 60.0f);
    EXPECT_EQ(r.rig->GetTransform().Position(), stopped);
    if (c.moves) {
      EXPECT_NE(stopped, c.target);
    }
  }
}

TEST(CameraControllerTest, AShakeSwingsTheViewAcrossItselfAndSettlesBackInPlace) {
  Rig r;
  r.rig->InitializeCamera(r.player, r.triggers, 1);
  const glm::vec3 home = r.rig->GetTransform().Position();
  r.rig->Shake(0.1f);
  r.rig->Shake(0.02f);  // a weaker one while it runs changes nothing
  float widest = 0;
  for (int i = 0; i < 6; ++i) {
    r.engine.Tick(1 / 120.0f);
    const glm::vec3 off = r.rig->GetTransform().Position() - home;
    widest = std::max(widest, glm::length(off));
    EXPECT_LE(glm::length(off), 0.1f * 1.23f);
    EXPECT_NEAR(glm::dot(off, r.rig->GetTransform().Forward()), 0.0f, 1e-4f) << "across the view, never along it";
  }
  EXPECT_GT(widest, 0.03f);
  for (int i = 0; i < 30; ++i) r.engine.Tick(1 / 120.0f);
  EXPECT_EQ(r.rig->ShakeOffset(), glm::vec3(0));
  EXPECT_NEAR(glm::distance(r.rig->GetTransform().Position(), home), 0.0f, 1e-5f) << "nothing is left over";
  // Frozen frames (a hit-stop) still shake: the shake runs on real time.
  r.rig->Shake(0.1f);
  r.engine.GetTime().timeScale = 0;
  r.engine.Tick(1 / 60.0f);
  EXPECT_GT(glm::length(r.rig->ShakeOffset()), 0.0f);
}

TEST(CameraControllerTest, GlideByInterpolationStepsAFixedShareOfTheWay) {
  // t = clamp(lerpSpeed * dt, 0, 1) of the remaining way per frame; a step past the whole way
  // lands on the target and ends the glide.
  struct Case {
    // The shares are 3 * 0.02 = 0.06, 10 * 0.05 = 0.5, and 100 * 0.02 = 2, which is clamped to 1.
    float lerpSpeed, dt, share;
  } cases[] = {{3, 0.02f, 0.06f}, {10, 0.05f, 0.5f}, {100, 0.02f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "lerpSpeed " << c.lerpSpeed << " dt " << c.dt);
    Rig r;
    r.rig->lerpOrDamp = true;
    r.rig->lerpSpeed = c.lerpSpeed;
    r.rig->InitializeCamera(r.player, r.triggers, 3);
    r.body->SetVelocity({0, 0, -1});
    r.rig->PlayerLeftCameraTrigger(r.triggers[3].Get());  // back to position 2, 10 units
    const glm::vec3 from = r.rig->GetTransform().Position();
    r.engine.Tick(c.dt);
    // From z 22 towards z 12, one frame should reach z 21.4, 17 or 12.
    const glm::vec3 expected = from + (r.rig->targetPosition - from) * c.share;
    EXPECT_NEAR(glm::distance(r.rig->GetTransform().Position(), expected), 0.0f, 1e-4f);
    // The partial steps leave 9.4 and 5 units to go, so the glide is still on; only the full step
    // ends it.
    EXPECT_EQ(r.rig->IsChangingPosition(), c.share < 0.9f);
  }
}

// A widest view lengthens a drifting offset that comes too near along itself, as far as the
// offsets a close-up may take allow; a least area widens the view only where the plain dolly
// zoom would show less than that area at the body.
TEST(CameraControllerTest, CloseUpKeepsItsLeastAreaAndWidestView) {
  struct Case {
    float minArea, widest;
    bool widened;
  } cases[] = {{0, 0, false}, {1.0f, 0, false}, {4.0f, 30.0f, true}, {0, 30.0f, false}};
  int lengthened = 0;
  for (const Case& c : cases)
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << "area " << c.minArea << " widest " << c.widest << " seed " << seed);
      Rig r;
      r.engine.GetRandom().Seed(seed);
      r.rig->closeUpMinArea = c.minArea;
      r.rig->closeUpWidestView = c.widest;
      r.rig->InitializeCamera(r.player, r.triggers, 0);
      const float height = c.widened ? std::sqrt(c.minArea / r.camera->Aspect()) : r.rig->InitHeightAtDistForSlomo();
      EXPECT_NEAR(r.rig->CloseUpHeight(), height, 1e-4f);
      Entity* struck = r.engine.CreateEntity("bone");
      struck->GetTransform().SetPosition({1, 1, 5});
      r.rig->SetSlomoMode(true, &struck->GetTransform(), 1.0f);
      for (int i = 0; i < 40; ++i) {
        r.engine.Tick(0.02f);
        const glm::vec3 offset = r.rig->GetTransform().Position() - struck->GetTransform().Position();
        const float d = glm::length(offset);
        EXPECT_GE(offset.y, 0.2f - 1e-4f);
        EXPECT_LE(offset.y, 4.0f + 1e-4f);
        EXPECT_LE(std::max(std::abs(offset.x), std::abs(offset.z)), 5.0f + 1e-4f);
        EXPECT_GT(glm::dot(glm::normalize(offset), glm::normalize(r.rig->SlomoCurrentOffset())), 0.9999f);
        EXPECT_GT(glm::dot(r.rig->GetTransform().Forward(), -glm::normalize(offset)), 0.999f);
        EXPECT_NEAR(r.camera->fieldOfView, FOVForHeightAndDistance(height, d), 1e-3f);
        // Wider only where the offset has reached the edge of what it may take.
        const bool atEdge = offset.y > 4.0f - 1e-3f || std::max(std::abs(offset.x), std::abs(offset.z)) > 5.0f - 1e-3f;
        if (c.widest > 0) {
          EXPECT_TRUE(r.camera->fieldOfView <= c.widest + 1e-3f || atEdge) << r.camera->fieldOfView;
        }
        if (c.widest > 0 && d > glm::length(r.rig->SlomoCurrentOffset()) + 1e-3f) ++lengthened;
      }
    }
  EXPECT_GT(lengthened, 0) << "some drawn offsets came too near";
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
    // The start and end heights are both drawn from 0.2 to 4, and a straight drift between them
    // cannot leave that range.
    EXPECT_GE(offset.y, 0.2f - 1e-4f);
    EXPECT_LE(offset.y, 4.0f + 1e-4f);
    EXPECT_GT(glm::dot(r.rig->GetTransform().Forward(), -glm::normalize(offset)), 0.999f);
    float d = glm::length(offset);
    // The field of view is worked out anew from the current distance, so the height seen at the
    // bone stays the same while the camera moves nearer or farther.
    EXPECT_NEAR(r.camera->fieldOfView, FOVForHeightAndDistance(r.rig->InitHeightAtDistForSlomo(), d), 1e-3f);
  }
  // Leaving slow motion needs no body, and the view is restored within this call: no Tick runs
  // before the checks.
  r.rig->SetSlomoMode(false, nullptr, 1.0f);
  EXPECT_NEAR(r.camera->fieldOfView, 21.0f, 1e-3f);
  EXPECT_FALSE(r.rig->dzEnabledForSlomo);
  EXPECT_NEAR(glm::abs(glm::dot(r.rig->GetTransform().Rotation(), r.rig->CameraAngleNormal)), 1.0f, 1e-5f);
  EXPECT_EQ(r.rig->GetTransform().Position(), glm::vec3(0, 6, -8));
}

TEST(CameraControllerTest, SlowMotionDriftsFromTheStartToTheEndOffsetInScaledTime) {
  Rig r;
  r.rig->InitializeCamera(r.player, r.triggers, 0);
  Entity* struck = r.engine.CreateEntity("bone");
  struck->GetTransform().SetPosition({0, 1, 4});
  // The same seed replays the six draws: start x, y, z, then end x, y, z.
  r.engine.GetRandom().Seed(77);
  // This matches only if nothing else draws from the engine's generator between the seeding and
  // SetSlomoMode.
  Random replay(77);
  glm::vec3 start, end;
  for (glm::vec3* v : {&start, &end}) {
    // Separate statements fix the order of the draws; as arguments of one constructor call their
    // order would be unspecified.
    v->x = replay.Range(-5.0f, 5.0f);
    v->y = replay.Range(0.2f, 4.0f);
    v->z = replay.Range(-5.0f, 5.0f);
  }
  r.rig->SetSlomoMode(true, &struck->GetTransform(), 2.0f);
  EXPECT_EQ(r.rig->SlomoCurrentOffset(), start);
  // The drift is a velocity per second of scaled time: the whole way divided by the 2 seconds
  // asked for.
  EXPECT_NEAR(glm::distance(r.rig->SlomoDeltaVector(), (end - start) / 2.0f), 0.0f, 1e-5f);
  // At a quarter of the time scale, 40 frames of 0.02 s are 0.2 s of scaled time: a tenth of
  // the way over the two seconds.
  r.engine.GetTime().timeScale = 0.25f;
  for (int i = 0; i < 40; ++i) r.engine.Tick(0.02f);
  const glm::vec3 offset = start + (end - start) * 0.1f;
  EXPECT_NEAR(glm::distance(r.rig->SlomoCurrentOffset(), offset), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(r.rig->GetTransform().Position(), struck->GetTransform().Position() + offset), 0.0f, 1e-4f);
}

TEST(CameraControllerTest, SlowMotionSuspendsAGlideThatEndsRightAfter) {
  Rig r;
  r.rig->InitializeCamera(r.player, r.triggers, 0);
  r.body->SetVelocity({0, 0, 2});
  r.rig->PlayerLeftCameraTrigger(r.triggers[2].Get());
  // One frame puts the 20-unit glide from z -8 to z 12 under way before slow motion interrupts it.
  r.engine.Tick(1 / 60.0f);
  ASSERT_TRUE(r.rig->IsChangingPosition());
  Entity* struck = r.engine.CreateEntity("bone");
  r.rig->SetSlomoMode(true, &struck->GetTransform(), 1.0f);
  for (int i = 0; i < 10; ++i) r.engine.Tick(1 / 60.0f);
  EXPECT_TRUE(r.rig->IsChangingPosition()) << "suspended, not cancelled";
  r.rig->SetSlomoMode(false, nullptr, 1.0f);
  // Leaving slow motion puts the camera on the glide's target, not back where the glide was
  // interrupted.
  EXPECT_EQ(r.rig->GetTransform().Position(), r.rig->targetPosition);
  // The glide still counts as running here; the next Tick finds the camera within a unit of the
  // target and ends it.
  EXPECT_TRUE(r.rig->IsChangingPosition());
  r.engine.Tick(1 / 60.0f);
  EXPECT_FALSE(r.rig->IsChangingPosition());
  // The damping's kept velocity may carry it a hair past the point, never a unit.
  EXPECT_LT(glm::distance(r.rig->GetTransform().Position(), glm::vec3(0, 6, 12)), 0.1f);
}

}  // namespace
}  // namespace fb
