// Weapon moves: the queue of moves and the routine that runs a preparation or a slash.
#include "fighter/fighter_rules.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/math_util.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "slash/slash_mesh_controller.h"

namespace fb {

void StickmanGeneralController::StartMoveWeapon(const WeaponMove& move, bool isSlash) {
  StartRoutine(MoveWeapon(move, isSlash));
}

// Starts a chain only when the sword is idle and this is the sole queued slash; the preparation
// leads from the sword's current X, Y to the slash's start. Otherwise the slash just waits: a
// running preparation ends in ReadyForNextSlash and a running slash in SetupForNextSlash, and both
// look at the queue.
void StickmanGeneralController::NewComboMoveAdded(const WeaponMove& slash) {
  combo.push_back(slash);
  if (combo.size() == 1 && !isSlashing && !isPrepping) StartMoveWeapon(WeaponMove(glm::vec2(X, Y), slash.startPos), false);
}

// The slash leaves the queue only here, once its preparation is done. A death during the
// preparation therefore ends the chain before the cut.
void StickmanGeneralController::ReadyForNextSlash(const WeaponMove&) {
  if (isDead || combo.empty()) return;
  WeaponMove head = combo.front();
  combo.pop_front();
  StartMoveWeapon(head, true);
}

// Reads the head without popping it, as ReadyForNextSlash takes it after the preparation. If the
// last slash ended at (1, 0) and the next starts at (0, -1), the sword is first carried from (1,
// 0) to (0, -1).
void StickmanGeneralController::SetupForNextSlash(const WeaponMove& lastSlash) {
  if (combo.empty()) return;
  StartMoveWeapon(WeaponMove(lastSlash.endPos, combo.front().startPos), false);
}

void StickmanGeneralController::ExecuteNextCombo() {
  if (combo.empty()) return;
  WeaponMove head = combo.front();
  combo.pop_front();
  StartMoveWeapon(head, true);
}

// The side and front multipliers apply in the fighter's own axes, so they must come before the
// turn to world space. The vertical part is dropped.
glm::vec3 StickmanGeneralController::GetInertia(glm::vec3 slashTo3d) const {
  glm::vec3 local(slashSpeedMultiplierSideAxis * slashTo3d.x, 0.0f, slashSpeedMultiplierFrontAxis * slashTo3d.z);
  return GetTransform().TransformVector(local) * slashSpeedMultiplierGeneral;
}

// The move is taken by value because callers pass temporaries and locals that are gone by the time
// the routine resumes. One body serves both kinds: a preparation only moves the sword, a slash
// also drives the volume, trail and colliders.
Routine StickmanGeneralController::MoveWeapon(WeaponMove slashInstance, bool isSlash) {
  const glm::vec2 s = slashInstance.startPos;
  const glm::vec2 e = slashInstance.endPos;
  const glm::vec2 d = slashInstance.direction;
  glm::vec3 slashTo3d(0);
  glm::vec2 deltaPos(0);
  float totalTime = 0;
  Transform& self = GetTransform();

  if (!isSlash) {
    totalTime = fighter_rules::PreparationTime(slashPrepMaxTime, s, e);
    // A zero-length preparation ends at its first step; its velocity is never used.
    if (totalTime > 0) deltaPos = (e - s) / totalTime;
    // Keeps the last real travel, so a preparation that starts where it ends leaves the earlier
    // value for CutDirection.
    if (e != s) swordTravel = e - s;
    isPrepping = true;
  } else {
    // A constant velocity in plane units per second: from (-1, 0) to (1, 0) in a slashTime of 0.25
    // gives (8, 0).
    deltaPos = (e - s) / slashTime;
    totalTime = slashTime;
    isSlashing = true;
    // These results belong to one slash and are read after the loop to decide the inertia, so they
    // must be cleared before the volume can touch anything.
    slashMeshController->EnemiesSlashed = 0;
    slashMeshController->ParriedOnCurrentSlash = false;
    slashMeshController->HitWallOnCurrentSlash = false;
    slashTo3d = fighter_rules::GroundDirection(d);
    const glm::quat rot = self.Rotation();
    glm::vec3 planeDirection = rot * slashTo3d;
    if (slashTrail && slashSprite) slashTrail->SetSprite(*slashSprite);
    const float a = fighter_rules::PlaneAngleDegrees(d);
    Transform& mesh = slashMesh->GetTransform();
    mesh.SetLocalPosition(slashLocalStartPosition);
    mesh.SetLocalRotation(EulerToQuat(fighter_rules::SlashVolumeEuler(a)));
    // An upward slash pushes along the upright move plane; level and downward ones keep the ground
    // direction set above.
    if (d.y > 0) planeDirection = rot * glm::vec3(d.x, d.y, 0.0f);
    const glm::vec3 planePoint = self.TransformPoint(slashLocalStartPosition);
    // A tap's move has no direction of its own; its cut follows the sword instead.
    const glm::vec2 c = fighter_rules::CutDirection(d, swordTravel);
    // The normal is the cut direction turned by 90 degrees: a sideways cut c = (1, 0) gives (0, 1,
    // 0), a level cutting plane.
    const glm::vec3 planeNormal = rot * glm::vec3(-c.y, c.x, 0.0f);
    slashMeshController->SetPlane(planePoint, planeNormal, planeDirection);
    // The volume's body is dynamic only while the slash flies; the end of the routine zeroes its
    // velocity and makes it kinematic again.
    slashRigidbody->SetKinematic(false);
    glm::vec3 flat = self.Forward();
    flat.y = 0;
    slashRigidbody->AddVelocityChange(flat * slashFlySpeed);
    slashMaterialColor = slashStartColor;
    if (slashTrail) slashTrail->color = slashMaterialColor;
    enemyDamagedOnCurrentSlash = false;
    SetSwordWake(true);
    PlayBySoundRule(swooshesList);
  }

  float timer = 0;
  if (isSlash) {
    // Only the first collider is switched on here; StepColliderCycling passes the activity on down
    // the list.
    if (!slashColliders.empty() && slashColliders[0]) slashColliders[0]->SetEnabled(true);
    slashMeshCollidersChangingActive = true;
    changeActiveColliderTimer = 0;
    currentActiveColliderIndex = 0;
  }

  // The test comes before the advance, so the last step may carry the sword up to one
  // frame's travel past the end.
  while (timer < totalTime) {
    // With totalTime 0.1 and frames of 0.04 the timer reads 0.04, 0.08, 0.12, so the sword ends 20
    // percent past the end point.
    timer += GetEngine().GetTime().deltaTime;
    X = s.x + timer * deltaPos.x;
    Y = s.y + timer * deltaPos.y;
    SetAnimatorXY();
    if (isSlash) {
      slashMaterialColor = fighter_rules::TrailColor(slashStartColor, slashEndColor, timer, slashTime);
      if (slashTrail) slashTrail->color = slashMaterialColor;
    }
    co_await NextFrame{};
  }

  if (!isSlash) {
    isPrepping = false;
    ReadyForNextSlash(slashInstance);
    co_return;
  }

  isSlashing = false;
  SetSwordWake(false);
  if (slashTrail) slashTrail->ClearSprite();
  slashMaterialColor = slashStartColor;
  if (slashTrail) slashTrail->color = slashMaterialColor;
  slashRigidbody->SetVelocity(glm::vec3(0));
  slashMeshCollidersChangingActive = false;
  slashMeshController->DisableAllColliders();
  slashRigidbody->SetKinematic(true);
  slashMesh->GetTransform().SetLocalPosition(slashLocalStartPosition);
  // A parry or a wall hit cancels the fighter's own momentum from this slash.
  if (!slashMeshController->ParriedOnCurrentSlash && !slashMeshController->HitWallOnCurrentSlash) {
    glm::vec3 impulse = GetInertia(slashTo3d);
    // The spin is about the vertical axis and grows with the sword's final X, so slashes ending
    // left and right turn the fighter opposite ways.
    glm::vec3 spin = glm::vec3(0, 1, 0) * X * slashTorqueMultiplier;
    // Hitting at least one enemy throws the fighter back at half strength: an impulse of 4 becomes
    // -2.
    if (slashMeshController->EnemiesSlashed >= 1) {
      impulse *= -0.5f;
      spin *= -0.5f;
    }
    NewImpulseAdded(impulse, spin);
  }
  // Comes last, after the slash state is reset, because it may start the next preparation. With an
  // empty queue both flags stay false, which lets NewComboMoveAdded begin a new chain.
  SetupForNextSlash(slashInstance);
}

void StickmanGeneralController::SetSwordWake(bool on) {
  TrailRenderer* wake = chosenSword ? chosenSword->GetComponent<TrailRenderer>() : nullptr;
  if (!wake) return;
  if (on) wake->color = Color(slashStartColor.r, slashStartColor.g, slashStartColor.b, 0.85f);
  wake->SetEmitting(on);
}

// Counts in fixed time steps and moves on by at most one collider per call. The timer restarts
// from 0 and drops the remainder, so an interval of 0.03 with steps of 0.02 changes collider every
// 0.04.
void StickmanGeneralController::StepColliderCycling() {
  if (!slashMeshCollidersChangingActive) return;
  changeActiveColliderTimer += GetEngine().GetTime().fixedDeltaTime;
  if (changeActiveColliderTimer >= changeActiveColliderInterval) {
    const int previous = currentActiveColliderIndex;
    currentActiveColliderIndex += 1;
    if (currentActiveColliderIndex < static_cast<int>(slashColliders.size())) {
      if (slashColliders[previous]) slashColliders[previous]->SetEnabled(false);
      if (slashColliders[currentActiveColliderIndex]) slashColliders[currentActiveColliderIndex]->SetEnabled(true);
    } else {
      // Past the end of the list the cycling stops but the last collider stays enabled until
      // MoveWeapon disables them all.
      slashMeshCollidersChangingActive = false;
    }
    changeActiveColliderTimer = 0;
  }
}

}  // namespace fb
