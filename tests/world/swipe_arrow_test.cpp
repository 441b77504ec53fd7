// The arrow under the player's fighter as the player sees it through the main camera: while a
// swipe is held it lies flat on the ice and points on the screen where the slash will go along
// the ice, for each of the eight directions of a drag.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera_controller.h"
#include "fighter/fighter_rules.h"
#include "fighter/stickman_general_controller.h"
#include "platform/app/app_options.h"
#include "platform/core/entity.h"
#include "platform/render/camera.h"
#include "support/scene_fixture.h"

namespace fb {
namespace {

glm::vec2 OnScreen(const Camera& cam, glm::vec3 from, glm::vec3 to) {
  return glm::normalize(glm::vec2(cam.WorldToScreenPoint(to)) - glm::vec2(cam.WorldToScreenPoint(from)));
}

TEST(SwipeArrow, PointsOnTheScreenWhereTheSlashGoesOnTheIce) {
  AppOptions opt;
  opt.idle = true;
  opt.start = true;
  test::SceneGame g(opt);
  StickmanGeneralController* player = g.Gc().Player();
  ASSERT_NE(player, nullptr);
  const Camera& cam = *CameraController::OfMainCamera(g.engine)->GetCamera();
  const glm::vec2 press{270, 700};
  for (int k = 0; k < 8; ++k) {
    const float a = glm::radians(45.0f * k);
    const glm::vec2 n{std::cos(a), std::sin(a)};
    SCOPED_TRACE(testing::Message() << "drag " << n.x << ", " << n.y);
    g.engine.GetInput().QueuePointerDown(press);
    g.Frames(1);
    g.engine.GetInput().QueuePointerMove(press + 150.0f * n);
    g.Frames(1);
    ASSERT_TRUE(player->arrow->ActiveSelf());
    const Transform& picture = player->arrow->Children()[0]->GetTransform();
    EXPECT_GT(std::abs(picture.Forward().y), 0.999f) << "the picture lies on the ice";
    // The picture's tip runs along its own y.
    const glm::vec2 arrow = OnScreen(cam, picture.Position() - picture.Up(), picture.Position() + picture.Up());
    const Transform& body = player->GetTransform();
    const glm::vec3 slash = body.TransformDirection(fighter_rules::GroundDirection(n));
    const glm::vec2 path = OnScreen(cam, body.Position(), body.Position() + slash);
    EXPECT_GT(glm::dot(arrow, path), std::cos(glm::radians(5.0f)))
        << "arrow " << arrow.x << ", " << arrow.y << " slash " << path.x << ", " << path.y;
    g.engine.GetInput().QueuePointerUp(press + 150.0f * n);
    g.Frames(1);
    EXPECT_FALSE(player->arrow->ActiveSelf());
    g.Seconds(1.5f);
  }
}

}  // namespace
}  // namespace fb
