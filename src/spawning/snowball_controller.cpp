/*
 * Answers physics contacts with velocity changes and, each frame, acts on the ball's position.
 * Start caches the components and services the other methods use, and they check them for null
 * because a lookup can come back empty. Update moves the shadow and, once the ball is below the
 * border, starts the routine that removes it.
 */
#include "spawning/snowball_controller.h"

#include "fighter/fighter_services.h"
#include "fighter/stickman_general_controller.h"
#include "fx/audio_player.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace fb {

// The pull toward the center keeps its vertical part, so a ball above the center loses some lift:
// from (3, 4.6, 0) to center (0, 0.6, 0) the direction is (-0.6, -0.8, 0), and impulses 4 and 1
// give (-0.6, 3.2, 0). Exactly at the center the division is skipped and only the upward throw
// remains.
glm::vec3 SnowballController::BumpVelocityChange(glm::vec3 position, glm::vec3 center, float verticalImpulse,
                                                 float horizontalImpulse) {
  glm::vec3 toCenter = center - position;
  float len = glm::length(toCenter);
  glm::vec3 d = len > 0 ? toCenter / len : glm::vec3(0);
  return glm::vec3(0, 1, 0) * verticalImpulse + d * horizontalImpulse;
}

bool SnowballController::ShadowVisible(float x, float z, bool wasVisible) {
  if (x > HORIZONTAL_BORDER || x < -HORIZONTAL_BORDER || z > VERTICAL_BORDER || z < -VERTICAL_BORDER) return false;
  if (-HORIZONTAL_BORDER < x && x < HORIZONTAL_BORDER && -VERTICAL_BORDER < z && z < VERTICAL_BORDER) return true;
  return wasVisible;
}

void SnowballController::Start() {
  Entity& self = GetEntity();
  rigidBody = self.GetComponent<RigidBody>();
  _collider = self.GetComponent<Collider>();
  shadowRenderer = shadow ? shadow->GetComponent<MeshRenderer>() : nullptr;
  Engine& e = GetEngine();
  Entity* ap = e.Find(AudioPlayer::AUDIO_PLAYER_OBJECT_NAME);
  audioPlayer = ap ? ap->GetComponent<AudioPlayer>() : nullptr;
  gameController = FindGameSession(e);
}

void SnowballController::Update() {
  glm::vec3 p = GetTransform().Position();
  if (p.y < TRUE_VERTICAL_BORDER && !fallingOff_) {
    fallingOff_ = true;
    StartRoutine(LifetimeAfterFallingOff());
  }
  if (MeshRenderer* r = shadowRenderer.Get()) {
    bool visible = ShadowVisible(p.x, p.z, r->Enabled());
    if (visible != r->Enabled()) r->SetEnabled(visible);
  }
  if (Entity* s = shadow.Get()) {
    s->GetTransform().SetPosition({p.x, SHADOW_HEIGHT, p.z});
    // glm takes w first, so this is the identity rotation; the shadow is a child and would
    // otherwise roll with the ball.
    s->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  }
}

// Deactivation ends the routine; a ball that comes back still below the border starts anew.
void SnowballController::OnDisable() { fallingOff_ = false; }

void SnowballController::OnCollisionEnter(const Collision& collision) {
  Entity* other = collision.otherEntity;
  Random& random = GetEngine().GetRandom();
  if (other && rigidBody) {
    if (other->CompareTag(StickmanGeneralController::FLOOR_TAG)) {
      float r1 = random.Range(-1.0f, 1.0f);
      float r2 = random.Range(-1.0f, 1.0f);
      // The axes are drawn independently, so the kick can reach about 1.41 times horizontalImpulse
      // along a diagonal.
      rigidBody->AddVelocityChange({r1 * horizontalImpulse, 0, r2 * horizontalImpulse});
    } else if (other->CompareTag(StickmanGeneralController::WALL_TAG) ||
               other->CompareTag(StickmanGeneralController::PLAYER_TAG)) {
      rigidBody->AddVelocityChange(
          BumpVelocityChange(GetTransform().Position(), mapCenter, verticalImpulse, horizontalImpulse));
      // C++ does not fix the order in which call arguments are evaluated; drawing into named
      // values first ties the random sequence to x, y, z.
      float r1 = random.Range(-1.0f, 1.0f);
      float r2 = random.Range(-1.0f, 1.0f);
      float r3 = random.Range(-1.0f, 1.0f);
      rigidBody->AddAngularVelocityChange(glm::vec3(r1, r2, r3) * torque);
    }
  }
  if (audioPlayer)
    audioPlayer->PlayRandomClip(audioPlayer->snowballBumps, BUMP_VOLUME, 0, false, 0.0f, 20.0f,
                                ScreenPan(GetEngine(), GetTransform().Position()));
}

Routine SnowballController::LifetimeAfterFallingOff() {
  // With the default of 10 s, the collider goes off 10 s after the fall is noticed and the entity
  // goes at 13 s.
  co_await WaitSeconds{lifetimeAfterFallingOff};
  if (_collider) _collider->SetEnabled(false);
  co_await WaitSeconds{COLLIDER_OFF_TO_REMOVAL};
  // The routine ends with its entity, so reaching here means the snowball still exists.
  if (gameController) gameController->SnowballDead(&GetEntity(), false);
  // Must stay last: the report above still passes this entity's pointer.
  GetEngine().Destroy(&GetEntity());
}

}  // namespace fb
