#pragma once
// The world's side of one RigidBody (internal to the physics module): the Bullet body, its
// compound shape and the solid colliders in it.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/pose_reader.h"
#include "platform/physics/world_object.h"

namespace fb {

class RigidBody;
struct JointRecord;

struct BodyRecord {
  RigidBody* component = nullptr;  // null once the body has left the world
  WorldObject object;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> solids;  // in compound child order
  bool direct = false;  // the body uses its single collider's shape instead of the compound
  // Centre of mass in the body entity's unscaled frame; Bullet's body frame sits there.
  glm::vec3 comLocal{0};
  bool inWorld = false;
  bool dirty = true;  // compound, mass properties or flags must be rebuilt
  uint64_t order = 0;  // place in the world's list of bodies: later records have larger values
  // The world's joint pass in which a joint that is not built named this body; a body that
  // changes kind is worth another pass only when one may now be built (see BuildJoints).
  uint64_t jointPass = 0;
  bool inPlace = false;  // during a rebuild: rebuilt while it stays in Bullet's world
  bool kinematic = false;  // what Bullet has now
  bool idle = false;  // kinematic with nothing solid and no joint: asleep in Bullet's world
  // The entity pose the world last wrote or read; a different pose means a script moved it.
  glm::vec3 knownPosition{0};
  glm::quat knownRotation{1, 0, 0, 0};
  // The entity's Transform::ChainStamp() when the known pose was taken; 0: read it afresh.
  uint64_t knownStamp = 0;
  PoseReader pose;  // reads the entity's pose, keeping what did not change since the last read
  // Velocity going into the step, for the relative velocity of contacts.
  glm::vec3 stepVelocity{0};
  glm::vec3 stepAngularVelocity{0};
  bool writeBack = false;  // a kinematic body moved by MovePosition this step
  std::vector<JointRecord*> joints;  // the built constraints it takes part in
};

// The collider behind one side of a contact point: the object's own collider, or the child
// of a body's compound that Bullet names by index.
inline ColliderRecord* ResolveCollider(const WorldObject& w, int childIndex) {
  if (w.collider) return w.collider;
  if (!w.body) return nullptr;
  const auto& solids = w.body->solids;
  if (w.body->direct) return solids[0];
  return childIndex >= 0 && childIndex < int(solids.size()) ? solids[childIndex] : nullptr;
}

}  // namespace fb
