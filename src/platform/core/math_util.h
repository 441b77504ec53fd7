#pragma once
// Shared vector and rotation helpers for the game's frame: x right, y up, z forward, and a
// positive rotation about an axis follows the usual quaternion convention, so a positive turn
// about up carries forward (+z) towards right (+x). Angles at the API are degrees; Euler
// angles (x, y, z) are applied in the order z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fb {

constexpr float DEG2RAD = 0.017453292519943295f;
constexpr float RAD2DEG = 57.29577951308232f;

// Rotation from Euler angles in degrees, applied z, x, y.
glm::quat EulerToQuat(glm::vec3 degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of EulerToQuat.
glm::vec3 QuatToEuler(glm::quat q);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});
// Rotation of `degrees` about `axis`.
glm::quat AngleAxis(float degrees, glm::vec3 axis);
// Unsigned angle in degrees between two vectors (0 when either is zero).
float Angle(glm::vec3 a, glm::vec3 b);
// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);
// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDelta);
float Clamp01(float v);

// Stored counters (gold, energy, launches, play times) never wrap: a sum that would pass the
// type's range stops at its end.
int SaturatingAdd(int a, int b);
int SaturatingSub(int a, int b);
// For totals that only grow (play times): an infinite or too large sum stops at FLT_MAX.
float SaturatingAdd(float a, float b);
// The largest integer not above `v`, stopped at the int range (NaN gives 0): a float outside
// it has no int to become.
int SaturatingFloorToInt(float v);
float InverseLerp(float a, float b, float v);
// Critically damped smoothing towards a target; `velocity` carries state between calls.
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime,
                     float maxSpeed = 1e30f);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);

}  // namespace fb
