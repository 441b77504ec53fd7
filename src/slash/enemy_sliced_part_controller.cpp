/*
 * Removes a landed piece in two timed steps: its collider goes off 3 seconds after the floor
 * contact, and the entity is destroyed 3 seconds later, 6 in all.
 */
#include "slash/enemy_sliced_part_controller.h"

#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace fb {

void EnemySlicedPartController::Start() {
  Entity& self = GetEntity();
  rigidBody = self.GetComponent<RigidBody>();
  _collider = self.GetComponent<Collider>();
  _renderer = self.GetComponent<MeshRenderer>();
}

void EnemySlicedPartController::OnCollisionEnter(const Collision& collision) {
  // The flag is read at the moment of contact, so touching the floor while still unmeltable starts
  // nothing.
  if (!isMeltable || !collision.otherEntity) return;
  if (collision.otherEntity->CompareTag(StickmanGeneralController::FLOOR_TAG)) StartRoutine(FallThroughFloor());
}

Routine EnemySlicedPartController::FallThroughFloor() {
  co_await WaitSeconds{SINK_AFTER_LANDING};
  // Without a collider the floor no longer holds the piece up.
  if (_collider) _collider->SetEnabled(false);
  co_await WaitSeconds{VANISH_AFTER_SINKING};
  GetEngine().Destroy(&GetEntity());
}

}  // namespace fb
