/*
 * Holds a body's settings and motion, and passes them to the Bullet body while record_ points at
 * one. Setters store the value first, so it survives without a Bullet body, then push it straight
 * to Bullet or report it through SettingsChanged. Velocity changes and impulses end in the two
 * velocity setters and act at once; forces, accelerations and move targets only gather in fields
 * for the next step.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/engine.h"
#include "platform/physics/body_record.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world.h"

namespace fb {

namespace {
// Multiplier per axis: frozen (true, false, true) gives (0, 1, 0).
glm::vec3 FreeAxes(glm::bvec3 frozen) {
  return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}
}  // namespace

// A body destroyed while registered has to leave the world first, as the world was handed a
// reference to it.
RigidBody::~RigidBody() {
  if (world_ && record_) world_->UnregisterBody(*this);
}

void RigidBody::OnEnable() {
  world_ = &PhysicsWorld::Of(GetEngine());
  world_->RegisterBody(*this);
}

void RigidBody::OnDisable() {
  if (world_ && record_) world_->UnregisterBody(*this);
}

// The constructor that takes a mass gets here through SetMass before OnEnable has set world_, so
// both pointers can still be null.
void RigidBody::SettingsChanged() {
  if (world_ && record_) world_->BodyChanged(*this);
}

void RigidBody::SetMass(float kg) {
  FB_ASSERT(kg > 0, "a rigid body needs a positive mass");
  mass_ = kg;
  SettingsChanged();
}

void RigidBody::SetKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  SettingsChanged();
}

void RigidBody::SetUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  SettingsChanged();
}

void RigidBody::SetDrag(float d) {
  FB_ASSERT(d >= 0, "drag must not be negative");
  drag_ = d;
}

void RigidBody::SetAngularDrag(float d) {
  FB_ASSERT(d >= 0, "angular drag must not be negative");
  angularDrag_ = d;
}

void RigidBody::SetFriction(float f) {
  FB_ASSERT(f >= 0, "friction must not be negative");
  friction_ = f;
  if (record_) record_->body->setFriction(f);
}

void RigidBody::SetBounciness(float b) {
  FB_ASSERT(b >= 0 && b <= 1, "bounciness must lie in 0..1");
  bounciness_ = b;
  if (record_) record_->body->setRestitution(b);
}

void RigidBody::SetRollingFriction(float f) {
  FB_ASSERT(f >= 0, "rolling friction must not be negative");
  rollingFriction_ = f;
  if (record_) {
    record_->body->setRollingFriction(f);
    record_->body->setSpinningFriction(f);
  }
}

void RigidBody::FreezeRotation(bool x, bool y, bool z) {
  frozen_ = glm::bvec3(x, y, z);
  // Runs after frozen_ is set, so the current spin passes through the new mask and loses its part
  // about the frozen axes.
  SetAngularVelocity(AngularVelocity());
  SettingsChanged();
}

glm::vec3 RigidBody::Velocity() const { return record_ ? ToGlm(record_->body->getLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(glm::vec3 v) {
  velocity_ = v;
  // For a kinematic body only the stored value changes.
  if (!record_ || kinematic_) return;
  record_->body->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so the new velocity needs it awake.
  record_->body->activate(true);
}

glm::vec3 RigidBody::AngularVelocity() const {
  return record_ ? ToGlm(record_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(glm::vec3 w) {
  // Bullet's angular factor only filters what its solver adds, so a velocity set from outside
  // is masked here.
  w *= FreeAxes(frozen_);
  angularVelocity_ = w;
  if (!record_ || kinematic_) return;
  record_->body->setAngularVelocity(ToBt(w));
  record_->body->activate(true);
}

glm::vec3 RigidBody::PointVelocity(glm::vec3 worldPoint) const {
  // Spin adds w x offset: w (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0). Without a Bullet body
  // the offset starts at the entity's position, not the centre of mass.
  if (!record_) return velocity_ + glm::cross(angularVelocity_, worldPoint - GetTransform().Position());
  const btRigidBody& b = *record_->body;
  return ToGlm(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

glm::vec3 RigidBody::WorldCenterOfMass() const {
  return record_ ? ToGlm(record_->body->getCenterOfMassPosition()) : GetTransform().Position();
}

void RigidBody::AddVelocityChange(glm::vec3 dv) { SetVelocity(Velocity() + dv); }

void RigidBody::AddAngularVelocityChange(glm::vec3 dw) { SetAngularVelocity(AngularVelocity() + dw); }

void RigidBody::AddImpulse(glm::vec3 impulse) { AddVelocityChange(impulse / mass_); }

void RigidBody::AddAcceleration(glm::vec3 a) { pendingAcceleration_ += a; }

// Turned into world axes now, so rotating the entity before the step does not redirect it.
void RigidBody::AddRelativeAcceleration(glm::vec3 a) { pendingAcceleration_ += GetTransform().Rotation() * a; }

// Uses the mass at the time of the call: 10 N on 2 kg adds 5 m/s².
void RigidBody::AddForce(glm::vec3 f) { pendingAcceleration_ += f / mass_; }

void RigidBody::AddAngularAcceleration(glm::vec3 a) { pendingAngularAcceleration_ += a; }

void RigidBody::AddRelativeAngularAcceleration(glm::vec3 a) {
  pendingAngularAcceleration_ += GetTransform().Rotation() * a;
}

// Only records the target; a second call before the step replaces the first.
void RigidBody::MovePosition(glm::vec3 worldPosition) {
  movePosition_ = worldPosition;
  hasMovePosition_ = true;
}

void RigidBody::MoveRotation(glm::quat worldRotation) {
  moveRotation_ = glm::normalize(worldRotation);
  hasMoveRotation_ = true;
}

}  // namespace fb
