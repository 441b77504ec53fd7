#pragma once
// A rigid body: makes its entity (and the colliders on it and on its children) move under
// physics. Units: kilograms, metres, seconds; velocities are world-space m/s and rad/s.
//
// A dynamic body is driven by the world: after each step the world writes the body's pose
// back to its entity (world pose, so bodies may be children of other entities — ragdoll
// bones). Setting the entity's transform from a script teleports the body and keeps its
// velocity. A kinematic body is driven by its entity: the world reads the entity's pose
// before each step and the body pushes dynamic bodies without being pushed back. Moving a
// kinematic entity's transform is a teleport (no velocity carries into contacts);
// MovePosition / MoveRotation move it over the next step with the matching velocity.
//
// The centre of mass is the volume-weighted centre of the body's solid colliders, so a
// ragdoll limb whose entity sits at its joint still swings about its middle. A body lying
// still falls asleep (PhysicsWorld::SLEEP_SPEED) until something moves it.
//
// Accelerations and forces act during the next physics step only (add them from FixedUpdate
// to act continuously); velocity changes and impulses act at once. The physics world owns
// the Bullet body; the component holds its settings and a handle.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace fb {

class PhysicsWorld;
struct BodyRecord;

class RigidBody : public Component {
 public:
  RigidBody() = default;
  explicit RigidBody(float mass) { SetMass(mass); }
  ~RigidBody() override;

  float Mass() const { return mass_; }
  void SetMass(float kg);
  bool IsKinematic() const { return kinematic_; }
  // Switchable at run time; the body keeps its pose. A body that turns dynamic keeps the
  // velocity it last had (a kinematic body moved with MovePosition carries that speed).
  void SetKinematic(bool on);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // Velocity damping per second (0 = none): each step scales velocity by 1 / (1 + drag * h).
  float Drag() const { return drag_; }
  void SetDrag(float d);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  // Surface of all the body's colliders.
  float Friction() const { return friction_; }
  void SetFriction(float f);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float b);
  // Resistance to rolling and to spinning in place on whatever the body lies on (0 = none; a
  // few hundredths stop a limb or a ball from rolling on for ever). A pair uses the larger of
  // its two values.
  float RollingFriction() const { return rollingFriction_; }
  void SetRollingFriction(float f);
  // Locks rotation about the world x, y and z axes (e.g. x and z keep a fighter upright).
  void FreezeRotation(bool x, bool y, bool z);
  glm::bvec3 FrozenRotation() const { return frozen_; }

  glm::vec3 Velocity() const;
  void SetVelocity(glm::vec3 v);
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(glm::vec3 w);
  // Velocity of the body's material at a world point.
  glm::vec3 PointVelocity(glm::vec3 worldPoint) const;
  glm::vec3 WorldCenterOfMass() const;

  // Instantaneous, independent of mass.
  void AddVelocityChange(glm::vec3 dv);
  void AddAngularVelocityChange(glm::vec3 dw);
  // Instantaneous, in N·s.
  void AddImpulse(glm::vec3 impulse);
  // For the next step: m/s², in world axes or in the body's own axes.
  void AddAcceleration(glm::vec3 a);
  void AddRelativeAcceleration(glm::vec3 a);
  // For the next step: newtons.
  void AddForce(glm::vec3 f);
  // For the next step: rad/s², in world axes or in the body's own axes.
  void AddAngularAcceleration(glm::vec3 a);
  void AddRelativeAngularAcceleration(glm::vec3 a);

  // Moves the body to the pose over the next step (kinematic bodies: with the velocity that
  // takes; dynamic bodies: a teleport).
  void MovePosition(glm::vec3 worldPosition);
  void MoveRotation(glm::quat worldRotation);

  // Registered with the physics world (enabled and active).
  bool InWorld() const { return record_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void SettingsChanged();

  BodyRecord* record_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  float rollingFriction_ = 0.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  glm::bvec3 frozen_{false};

  // Kept while the body is out of the world (disabled), restored when it returns.
  glm::vec3 velocity_{0};
  glm::vec3 angularVelocity_{0};
  // Consumed by the next step.
  glm::vec3 pendingAcceleration_{0};
  glm::vec3 pendingAngularAcceleration_{0};
  glm::vec3 movePosition_{0};
  glm::quat moveRotation_{1, 0, 0, 0};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
};

}  // namespace fb
