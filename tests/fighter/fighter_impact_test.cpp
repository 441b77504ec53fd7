// A blow's weight, as the scene's fighter services give it: a hit-stop (a hold of real time
// asked of the run loop) while a round is on (never in the menus or the intro) and a shake of the main camera unless the
// player has turned SCREEN SHAKE off.
#include <gtest/gtest.h>

#include "camera/camera_controller.h"
#include "fighter/fighter_services.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "support/fake_session.h"
#include "support/probe.h"

namespace fb {
namespace {

TEST(FighterImpact, FreezesOnlyInARoundAndShakesOnlyWhenAllowed) {
  struct Case {
    GameState state;
    bool shakeAllowed;
    FighterImpact impact;
    float held;  // seconds of real time
    bool shakes;
  } cases[] = {
      {GameState::Active, true, FighterImpact::Kill, 0.065f, true},
      {GameState::Active, true, FighterImpact::Parry, 0.04f, true},
      {GameState::End, false, FighterImpact::Kill, 0.065f, false},  // the round's last kill
      {GameState::Menu, true, FighterImpact::Kill, 0.0f, false},
      {GameState::Intro, true, FighterImpact::Parry, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(c.state) << " impact " << static_cast<int>(c.impact));
    Engine engine;
    test::FakeSession* session = test::FakeSession::Install(engine);
    session->CurrentGameState = c.state;
    session->shake = c.shakeAllowed;
    Entity* cam = engine.CreateEntity("Main Camera");
    cam->SetTag(Camera::MAIN_CAMERA_TAG);
    cam->AddComponent<Camera>();
    auto* rig = cam->AddComponent<CameraController>();
    test::Frames(engine, 1);
    GetFighterServices(engine).Impact(c.impact);
    EXPECT_FLOAT_EQ(engine.GetTime().TakeHold(), c.held);
    test::Frames(engine, 2, 1.0f / 120);
    EXPECT_EQ(rig->ShakeOffset() != glm::vec3(0), c.shakes);
  }
}

}  // namespace
}  // namespace fb
