#pragma once
// Conversions between glm and Bullet values (internal to the physics module). Both use the
// game's axes and the same quaternion convention, so values pass through unchanged.
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fb {

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(glm::vec3 p, glm::quat q) { return btTransform(ToBt(q), ToBt(p)); }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace fb
