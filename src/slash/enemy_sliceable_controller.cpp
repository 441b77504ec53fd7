/*
 * Collects the part controllers and rigid bodies below its entity once, in Start, and switches
 * them as a group: frozen and unmeltable at first, loose and meltable after GotSliced.
 */
#include "slash/enemy_sliceable_controller.h"

#include "platform/core/entity.h"
#include "platform/physics/rigid_body.h"
#include "slash/enemy_sliced_part_controller.h"

namespace fb {

void EnemySliceableController::Start() {
  parts.clear();
  partsRigidbodies.clear();
  for (auto* p : GetEntity().GetComponentsInChildren<EnemySlicedPartController>()) parts.emplace_back(p);
  for (auto* b : GetEntity().GetComponentsInChildren<RigidBody>()) partsRigidbodies.emplace_back(b);
  SetRagdoll(false);
  SetMeltable(false);
}

void EnemySliceableController::SetRagdoll(bool enabled) {
  for (auto& ref : partsRigidbodies) {
    RigidBody* b = ref.Get();
    // Pieces are destroyed one by one as they melt, so an empty ref is skipped.
    if (!b) continue;
    b->SetKinematic(!enabled);
    // A frozen piece keeps no speed from before.
    if (!enabled) b->SetVelocity(glm::vec3(0));
  }
}

void EnemySliceableController::SetMeltable(bool enabled) {
  for (auto& ref : parts)
    if (EnemySlicedPartController* p = ref.Get()) p->isMeltable = enabled;
}

void EnemySliceableController::GotSliced() {
  SetRagdoll(true);
  SetMeltable(true);
}

}  // namespace fb
