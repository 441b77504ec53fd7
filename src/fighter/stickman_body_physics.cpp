// Body physics: impulses braked to rest, bounces off walls and bodies, parry and wall push-backs.
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/physics/rigid_body.h"

namespace fb {

// Replaces the body's velocity rather than adding to it, then sets up a constant deceleration that
// StepBraking applies until the body is at rest. A velocity of 4 with an antiInertiaTime of 0.5 is
// braked at 8 per second squared for half a second. A call during braking starts it afresh with
// the new values. The body is found in Start, so no call may come before that.
void StickmanGeneralController::NewImpulseAdded(glm::vec3 impulse, glm::vec3 angularVelocity) {
  FB_ASSERT(antiInertiaTime > 0, "antiInertiaTime must be positive: the braking divides by it");
  rigidBody->SetVelocity(impulse);
  rigidBody->SetAngularVelocity(angularVelocity);
  antiInertiaInProgress = true;
  antiInertiaForce = -impulse / antiInertiaTime;
  antiInertiaTorque = -angularVelocity / antiInertiaTime;
  antiInertiaTimer = antiInertiaTime;
}

void StickmanGeneralController::StepBraking() {
  if (!antiInertiaInProgress || !rigidBody) return;
  // The timer falls in whole fixed steps, so the braking rarely sums to exactly the starting
  // velocity. With a time of 0.05 and steps of 0.02 it brakes three times (0.05, 0.03, 0.01), a
  // fifth too much, and the next step clears what is left.
  if (antiInertiaTimer > 0) {
    rigidBody->AddAcceleration(antiInertiaForce);
    rigidBody->AddRelativeAngularAcceleration(antiInertiaTorque);
    antiInertiaTimer -= GetEngine().GetTime().fixedDeltaTime;
  } else {
    rigidBody->AddVelocityChange(-rigidBody->Velocity());
    rigidBody->SetAngularVelocity(glm::vec3(0));
    antiInertiaInProgress = false;
  }
}

void StickmanGeneralController::FixedUpdate() {
  StepBraking();
  StepColliderCycling();
}

void StickmanGeneralController::OnCollisionEnter(const Collision& collision) {
  Entity* other = collision.otherEntity;
  // Bounce reads the first contact, so a collision without contacts must stop here.
  if (!other || collision.contactCount < 1) return;
  if (other->CompareTag(WALL_TAG)) {
    Bounce(collision);
    PlayBySoundRule(FighterClipList::WallBumps);
  } else if (other->CompareTag(ENEMY_RAGDOLL_TAG) || other->CompareTag(PLAYER_TAG) || other->CompareTag(ENEMY_SLICEABLE_TAG)) {
    Bounce(collision);
  }
}

void StickmanGeneralController::Bounce(const Collision& collision) {
  const glm::vec3 n = collision.contacts[0].normal;
  // The strength is the same whatever the impact speed, and the spin is the same about the
  // vertical on each bounce.
  NewImpulseAdded(n * wallBounceMultiplier, glm::vec3(0, 1, 0) * wallRandomTorqueMultiplier);
}

float StickmanGeneralController::DistanceToPlayer() const {
  // Without a Player the distance is measured from the world origin.
  const glm::vec3 from = Player ? Player->GetTransform().Position() : glm::vec3(0);
  return glm::length(from - GetTransform().Position());
}

void StickmanGeneralController::PlayBySoundRule(FighterClipList list) {
  const glm::vec3 where = GetTransform().Position();
  if (IsPlayer) Services().PlayRandomClipAt(list, 1.0f, 0.0f, false, 0.0f, 20.0f, where);
  else Services().PlayRandomClipAt(list, 1.0f, 0.0f, true, DistanceToPlayer(), 20.0f, where);
}

void StickmanGeneralController::ParriedOnCurrentSlash(StickmanGeneralController& attacker) {
  // Points from the attacker to this fighter, which is therefore pushed away from the attacker.
  // With this fighter at x = 2 and the attacker at x = 0, the clash effect appears at x = 1,
  // raised by the height offset, and the push goes towards +x.
  const glm::vec3 d = GetTransform().Position() - attacker.GetTransform().Position();
  const float len = glm::length(d);
  const glm::vec3 u = len > 1e-6f ? d / len : glm::vec3(0);
  if (Entity* fx = Services().TakeEffect(FighterEffect::ParryClash)) {
    fx->GetTransform().SetPosition(GetTransform().Position() - d * 0.5f + parryPSHeightOffset);
    Services().PlayEffect(*fx);
  }
  NewImpulseAdded(u * parryHitImpulseMultiplier, glm::vec3(0));
  PlayBySoundRule(FighterClipList::Parries);
}

void StickmanGeneralController::HitWallOnCurrentSlash(glm::vec3 closestWallPoint) {
  const glm::vec3 d = GetTransform().Position() - closestWallPoint;
  const float len = glm::length(d);
  // At zero distance there is no direction to take; the zero vector then makes NewImpulseAdded
  // simply stop the body instead of dividing by zero.
  const glm::vec3 u = len > 1e-6f ? d / len : glm::vec3(0);
  if (Entity* fx = Services().TakeEffect(FighterEffect::ParryClash)) {
    fx->GetTransform().SetPosition(closestWallPoint);
    Services().PlayEffect(*fx);
  }
  NewImpulseAdded(u * wallHitImpulseMultiplier, glm::vec3(0));
  PlayBySoundRule(FighterClipList::WallHits);
}

}  // namespace fb
