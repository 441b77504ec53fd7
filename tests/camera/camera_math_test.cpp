// The camera rig's numbers: start field of view, smoothing, dolly zoom and trigger exits.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera_math.h"

namespace fb {
namespace {

TEST(CameraMathTest, StartFieldOfViewFromScreen) {
  struct Case {
    float width, height, fov;
  } cases[] = {
      {1080, 2520, 21.0f},
      {1080, 1920, 16.0f},
      {1080, 2340, 19.5f},
      {1920, 1080, 15.0f},  // about 5.06, raised to the floor
      {540, 1170, 19.5f},
      {1000, 1000, 18.0f},  // near square: the width a 16:9 window shows, up to the widest floor
      {768, 1024, 18.0f},
      {1280, 800, 16.6445f},  // 16:10, a little wider than 16:9
      {620, 1000, 16.3181f},  // easing back to the floor towards upright
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_NEAR(StartFieldOfView(c.width, c.height), c.fov, 1e-4f);
  }
}

TEST(CameraMathTest, DollyZoomRoundTrip) {
  // The height a view shows and the angle that shows it are inverse to each other, so the
  // slow-motion exit restores the start field of view exactly enough.
  struct Case {
    float fov, distance;
  } cases[] = {{21, 12}, {15, 3}, {60, 0.5f}, {19.5f, 25}};
  for (const auto& c : cases) {
    float h = FrustumHeightAtDistance(c.distance, c.fov);
    EXPECT_NEAR(h, 2 * c.distance * std::tan(c.fov * 0.5f * 0.017453292f), 1e-5f);
    EXPECT_NEAR(FOVForHeightAndDistance(h, c.distance), c.fov, 1e-3f);
  }
  // Half the height at the same distance is a narrower view; closer widens it.
  float h = FrustumHeightAtDistance(10, 21);
  EXPECT_LT(FOVForHeightAndDistance(h * 0.5f, 10), 21);
  EXPECT_GT(FOVForHeightAndDistance(h * 0.5f, 2), FOVForHeightAndDistance(h * 0.5f, 4));
}

TEST(CameraMathTest, SmoothDampStep) {
  // From rest, the smoothing is a critically damped spring with omega = 2 / smoothTime: an
  // offset c0 decays as c0 (1 + omega t) e^(-omega t) with velocity -c0 omega^2 t e^(-omega t),
  // however the time is cut into frames.
  struct Case {
    float smoothTime, deltaTime;
    int steps;
  } cases[] = {{0.4f, 0.02f, 1}, {0.4f, 0.02f, 10}, {0.4f, 1 / 120.0f, 60}, {0.1f, 1 / 60.0f, 20},
               {1.0f, 0.05f, 40}, {0.4f, 0.1f, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.smoothTime << " s smoothing, " << c.steps << " steps of " << c.deltaTime);
    glm::vec3 v(0), p(0);
    const glm::vec3 target(10, 0, 0);
    for (int i = 0; i < c.steps; ++i) p = SmoothDampStep(p, target, v, c.smoothTime, c.deltaTime);
    const double omega = 2.0 / c.smoothTime, t = c.steps * double(c.deltaTime), decay = std::exp(-omega * t);
    EXPECT_NEAR(p.x, 10 - 10 * (1 + omega * t) * decay, 0.01);
    EXPECT_NEAR(v.x, 10 * omega * omega * t * decay, 0.03);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(v.z, 0);
  }

  // A huge velocity that would overshoot lands on the target and stops.
  glm::vec3 fast(1000, 0, 0);
  EXPECT_EQ(SmoothDampStep({9, 0, 0}, {10, 0, 0}, fast, 0.4f, 0.02f), glm::vec3(10, 0, 0));
  EXPECT_EQ(fast, glm::vec3(0));

  // A zero smoothing time is held at the lower bound instead of dividing by zero.
  glm::vec3 w(0);
  glm::vec3 q = SmoothDampStep({0, 0, 0}, {0, 0, 5}, w, 0, 0.02f);
  EXPECT_TRUE(std::isfinite(q.z));
}

TEST(CameraMathTest, GlideReachesWithinOneUnit) {
  // With the scene's smoothing (dampsSpeed 50) a 10-unit glide at 120 frames per second comes
  // within a unit of the target, where the rig stops it.
  glm::vec3 v(0), p(0), target(0, 3, 10);
  int frames = 0;
  while (glm::dot(p - target, p - target) >= 1.0f && frames < 10000) {
    p = SmoothDampStep(p, target, v, 50 * (1 / 120.0f), 1 / 120.0f);
    ++frames;
  }
  EXPECT_LT(frames, 10000);
  EXPECT_GT(glm::dot(p - target, p - target), 0.0f) << "stops short of the exact point";
}

TEST(CameraMathTest, TriggerExitSelection) {
  struct Case {
    int index, count;
    float vz;
    int selected;
  } cases[] = {
      {2, 4, 1, 2},    // forward: the trigger's own position
      {2, 4, -1, 1},   // backward: the one before
      {2, 4, 0, 1},    // standing still counts as backward
      {3, 4, 1, -1},   // forward out of the last: nothing
      {0, 4, -1, -1},  // backward out of the first: nothing
      {0, 4, 2, 0},
      {0, 1, 1, -1},
      {5, 4, 1, -1},   // not in the list
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << "/" << c.count << " vz " << c.vz);
    EXPECT_EQ(CameraPositionIndexOnExit(c.index, c.count, c.vz), c.selected);
  }
}

}  // namespace
}  // namespace fb
