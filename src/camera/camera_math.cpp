#include "camera/camera_math.h"

#include <algorithm>
#include <cmath>

namespace fb {

namespace {
// The single-precision float nearest 7/3: the aspect at which the view is 21 degrees tall.
constexpr float REFERENCE_ASPECT = 2.3333333f;
constexpr float REFERENCE_FOV = 21.0f;
constexpr float MIN_FOV = 15.0f;
// Width over height: the widest window shape framed at the floor, and the upright one from
// which the floor holds alone.
constexpr float WIDE_ASPECT = 16.0f / 9.0f;
constexpr float NARROW_ASPECT = 0.6f;
// The most that raised floor opens to: short of an upright phone's 19.5 degrees, so no window
// draws the player smaller than the upright one of its height, and with room to spare so that
// a square view takes in no wide flat stretch of snow.
constexpr float WIDEST_FLOOR = 18.0f;
constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float RAD_TO_DEG = 57.29578f;
}  // namespace

float StartFieldOfView(float widthPx, float heightPx) {
  if (!(widthPx > 0)) return MIN_FOV;
  float fov = heightPx / widthPx / REFERENCE_ASPECT * REFERENCE_FOV;
  // A window near square at the floor would frame the fighters so close that they fill it and
  // leave the menus no room: from 16:9 down to square the view keeps the width a 16:9 window
  // shows, and from about 2:3 towards 3:5 upright it eases back to the floor.
  const float across = widthPx / std::max(heightPx, 1.0f);
  const float wideHalf = std::tan(MIN_FOV * 0.5f * DEG_TO_RAD) * WIDE_ASPECT;
  const float wide = 2.0f * std::atan(wideHalf / across) * RAD_TO_DEG;
  const float ease = std::clamp((across - NARROW_ASPECT) / (1.0f - NARROW_ASPECT), 0.0f, 1.0f);
  const float floor = std::clamp(MIN_FOV + (wide - MIN_FOV) * ease, MIN_FOV, WIDEST_FLOOR);
  return std::max(fov, floor);
}

float FrustumHeightAtDistance(float distance, float fieldOfViewDegrees) {
  return 2.0f * distance * std::tan(fieldOfViewDegrees * 0.5f * DEG_TO_RAD);
}

float FOVForHeightAndDistance(float height, float distance) {
  return 2.0f * std::atan(height * 0.5f / distance) * RAD_TO_DEG;
}

glm::vec3 SmoothDampStep(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime) {
  float s = std::max(0.0001f, smoothTime);
  float omega = 2.0f / s;
  float x = omega * deltaTime;
  float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  glm::vec3 c = current - target;
  glm::vec3 m = (velocity + omega * c) * deltaTime;
  velocity = (velocity - omega * m) * k;
  glm::vec3 next = target + (c + m) * k;
  // A positive dot product means the step went past the target, so it lands there and drops its
  // velocity.
  if (glm::dot(target - current, next - target) > 0) {
    next = target;
    velocity = glm::vec3(0);
  }
  return next;
}

// With 4 positions, leaving trigger 2 forwards selects 2, and backwards or at zero velocity
// selects 1.
int CameraPositionIndexOnExit(int index, int count, float velocityZ) {
  if (index < 0 || index >= count) return -1;
  if (velocityZ > 0) return index == count - 1 ? -1 : index;
  return index == 0 ? -1 : index - 1;
}

}  // namespace fb
