#pragma once
// The world's side of one Joint (internal to the physics module): the Bullet constraint while
// both bodies are in the world, and the rest pose it is built from.
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/ref.h"

namespace fb {

class Joint;
class RigidBody;
struct BodyRecord;

struct JointRecord {
  Joint* component = nullptr;  // null once the joint has left the world
  // The body on the joint's entity, found once (a joint waits unbuilt while both its bodies
  // are kinematic, and is looked at again whenever a body changes).
  Ref<RigidBody> childBody;
  std::unique_ptr<btTypedConstraint> constraint;
  // The bodies the constraint joins while it exists: the connected body and the child.
  BodyRecord* connected = nullptr;
  BodyRecord* child = nullptr;
  // The joint frame in the connected entity's unscaled frame, taken at the first build.
  bool hasRest = false;
  glm::vec3 restPosition{0};
  glm::quat restRotation{1, 0, 0, 0};
};

}  // namespace fb
