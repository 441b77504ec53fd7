#pragma once
// An entity's place in the world: local position, rotation and scale relative to its parent,
// and the world pose derived from the parent chain. Units are metres and degrees at the API
// (quaternions internally). World values are computed from the chain on demand; the
// hierarchy is shallow, so nothing is cached and nothing can go stale. Every change of a
// local value (or of the parent) takes a fresh stamp from one counter that only grows, so a
// reader that kept ChainStamp() knows without reading the pose whether it can have moved.
// Physics owns the pose of dynamic bodies and writes it back here after each step.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fb {

class Entity;

class Transform {
 public:
  explicit Transform(Entity& owner) : owner_(owner) {}

  Entity& GetEntity() const { return owner_; }
  Transform* Parent() const;

  glm::vec3 LocalPosition() const { return localPosition_; }
  glm::quat LocalRotation() const { return localRotation_; }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    MarkChanged();
  }
  void SetLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    MarkChanged();
  }
  void SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    MarkChanged();
  }
  // The newest stamp along the chain from here to the root: unchanged while neither this
  // transform nor any above it changed (nor the chain itself).
  uint64_t ChainStamp() const;
  // This transform's own stamp: it moves on with each change of a local value or the parent.
  uint64_t Stamp() const { return stamp_; }
  // Takes a fresh stamp; the entity calls it when its parent changes.
  void MarkChanged() { stamp_ = ++lastStamp_; }

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // Both in one walk up the chain, exactly as Position() and Rotation() give them.
  void GetPositionAndRotation(glm::vec3* position, glm::quat* rotation) const;
  // ChainStamp(), and when it differs from `known` also the world pose as
  // GetPositionAndRotation gives it, in one walk up the chain (a reader that kept the stamp of
  // its last read pays only for the walk while nothing moved). Stamps start at 1: a `known`
  // of 0 always reads.
  uint64_t StampAndPoseIfNewer(uint64_t known, glm::vec3* position, glm::quat* rotation) const;
  // Product of the scales along the chain (exact for unrotated or uniformly scaled chains).
  glm::vec3 LossyScale() const;
  void SetPosition(glm::vec3 p);
  void SetRotation(glm::quat q);
  void SetPositionAndRotation(glm::vec3 p, glm::quat q);

  // Euler angles in degrees, applied z, x, y.
  glm::vec3 EulerAngles() const;
  glm::vec3 LocalEulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  // Turns the entity so its forward points at `target` (world point).
  void LookAt(glm::vec3 target, glm::vec3 up = {0, 1, 0});

  // Local point to world point (position, rotation and scale).
  glm::vec3 TransformPoint(glm::vec3 p) const;
  glm::vec3 InverseTransformPoint(glm::vec3 p) const;
  // Local direction to world direction (rotation only).
  glm::vec3 TransformDirection(glm::vec3 d) const { return Rotation() * d; }
  glm::vec3 InverseTransformDirection(glm::vec3 d) const { return glm::inverse(Rotation()) * d; }
  // Local vector to world vector (rotation and scale, no translation).
  glm::vec3 TransformVector(glm::vec3 v) const;
  glm::vec3 InverseTransformVector(glm::vec3 v) const;

  // Local-to-world matrix in the game's frame.
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

 private:
  Entity& owner_;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  static inline uint64_t lastStamp_ = 0;
  uint64_t stamp_ = ++lastStamp_;
};

}  // namespace fb
