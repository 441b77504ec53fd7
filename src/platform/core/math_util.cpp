/*
 * Implements rotation, angle, smoothing and saturating arithmetic as functions without shared
 * state; SmoothDamp alone carries something between calls, through the caller's velocity. The
 * rotation functions meet in AngleAxis and in glm's column-major matrices. Inputs that would
 * divide by zero, leave the domain of asin or acos, or pass a number type's range are mostly
 * caught by an early return or a clamp.
 */
#include "platform/core/math_util.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fb {

glm::quat AngleAxis(float degrees, glm::vec3 axis) { return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis)); }

glm::quat EulerToQuat(glm::vec3 d) {
  // z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle such as -1e-6 plus 360 rounds to exactly 360 in float; this brings it
  // back to 0, inside [0, 360).
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

glm::vec3 QuatToEuler(glm::quat q) {
  // Rotation matrix R = Ry * Rx * Rz; read the angles back from its entries.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Column-major: m[col][row]. R[1][2] (row 1, col 2) = -sin(x).
  float sx = -m[2][1];
  // Rounding can carry the entry just past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // The entries read below are all scaled by cos(x), which nears zero as x nears 90 degrees; the
  // limit switches methods at about 89.2.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into y.
    z = 0;
    // With x at 90 only y - z can be recovered: y = 30, z = 10 reads back as y = 20, z = 0, which
    // is the same rotation.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
  glm::vec3 z = forward / len;
  // The order of the cross product sets the handedness: up +y and forward +z give right +x.
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Forward parallel to up: pick any perpendicular right.
    x = glm::cross(std::fabs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
  }
  x = glm::normalize(x);
  // Recomputed rather than taken from up, which may lean towards forward; the three axes must be
  // perpendicular for the matrix to be a rotation.
  glm::vec3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(glm::vec3 a, glm::vec3 b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-12f || lb < 1e-12f) return 0;
  float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * RAD2DEG;
}

float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
  float a = Angle(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  // Only the sign of the dot product counts, not the axis length: from +z to +x about +y is +90,
  // and a zero product counts as positive.
  return s < 0 ? -a : a;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
  glm::vec3 d = target - current;
  float dist = glm::length(d);
  if (dist <= maxDelta || dist < 1e-12f) return target;
  return current + d / dist * maxDelta;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float InverseLerp(float a, float b, float v) {
  // Equal ends would divide by zero. Reversed ends work: a = 10, b = 0, v = 7.5 gives 0.25.
  if (a == b) return 0;
  return Clamp01((v - a) / (b - a));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x without calling the exponential: x = 1 gives 0.3683 against 0.3679.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the gap limits the speed; the working target moves closer to match, and originalTo
  // keeps the real one for the overshoot test.
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step reached past the real target; it then lands exactly there with zero
  // velocity, so it does not swing back.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0;
  }
  return output;
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime,
                     float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  glm::vec3 change = current - target;
  glm::vec3 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  float len = glm::length(change);
  // The length is limited rather than each component, so the direction of travel is kept.
  if (len > maxChange && len > 0) change = change / len * maxChange;
  target = current - change;
  glm::vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  glm::vec3 output = target + (change + temp) * exp;
  if (glm::dot(originalTo - current, output - originalTo) > 0) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : glm::vec3(0);
  }
  return output;
}

int SaturatingAdd(int a, int b) {
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum can only overflow in the direction of b, so its sign picks the end; in SaturatingSub the
  // test is reversed.
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int SaturatingSub(int a, int b) {
  int diff;
  if (!__builtin_sub_overflow(a, b, &diff)) return diff;
  return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

float SaturatingAdd(float a, float b) {
  const float sum = a + b;
  // A NaN addend, or infinities of opposite sign, leaves the total as it was.
  if (std::isnan(sum)) return a;
  if (sum > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
  if (sum < std::numeric_limits<float>::lowest()) return std::numeric_limits<float>::lowest();
  return sum;
}

int SaturatingFloorToInt(float v) {
  if (std::isnan(v)) return 0;
  const double f = std::floor(static_cast<double>(v));
  // Compared as double, which holds the int limits exactly; casting a value outside them to int
  // would be undefined.
  if (f >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (f <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

}  // namespace fb
