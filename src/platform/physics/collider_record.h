#pragma once
// The world's side of one Collider (internal to the physics module): its built shape, and
// for static colliders and triggers the collision object of its own. A disabled collider's
// record is kept (parked) with its shape and object, so switching a collider on again (the
// slash volume does it on every slash) builds nothing and allocates nothing.
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/pose_reader.h"
#include "platform/physics/world_object.h"

namespace fb {

class Collider;

struct ColliderRecord {
  Collider* component = nullptr;  // null once the collider has left the world
  Collider* keptFor = nullptr;    // the disabled collider this record waits for; null: drop it
  bool parked = false;            // in the world's parked list rather than its live one
  uint32_t id = 0;                // unique per registration; pairs are keyed by it
  uint64_t order = 0;             // place in the live list: later records have larger values
  WorldObject object;             // for the standalone object
  BodyRecord* owner = nullptr;    // the body it moves with; null: static
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and triggers only; a body's solid collider is a child of its compound.
  std::unique_ptr<btCollisionObject> standalone;
  int childIndex = -1;  // index in the owner's compound
  bool inWorld = false;
  bool shapeDirty = true;
  bool trigger = false;  // what the world built
  glm::vec3 builtScale{0};  // the entity's |lossy scale| the shape was built for
  glm::vec3 pushedPosition{0};  // last world pose given to the standalone object
  glm::quat pushedRotation{1, 0, 0, 0};
  uint64_t pushedStamp = 0;  // the entity's Transform::ChainStamp() then; 0: read it afresh
  PoseReader pose;  // reads the entity's pose, keeping what did not change since the last read
  // A static trigger, kept out of Bullet's world in the world's own list (static_triggers.cpp):
  // its broadphase bounds at the pose last pushed, its layer's bit and the layers it meets.
  bool staticTrigger = false;
  glm::vec3 boundsMin{0}, boundsMax{0};
  uint32_t group = 0, meets = 0;
};

}  // namespace fb
