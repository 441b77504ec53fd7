/*
 * Moves the main camera and sets its field of view. InitializeCamera stores the level's triggers
 * and measures the start framing, from which the slow-motion zoom height is derived, so it has to
 * run first. After that, trigger exits, slow motion and hits mostly set targets, offsets and
 * strengths, and LateUpdate turns these into a position each frame in a fixed order: old shake
 * off, move, zoom, new shake on. Leaving slow motion is the exception and places the camera at
 * once.
 */
#include "camera/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "camera/camera_math.h"
#include "camera/camera_trigger.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/math_util.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"

namespace fb {

CameraController* CameraController::OfMainCamera(Engine& engine) {
  Camera* cam = Camera::Main(engine);
  return cam ? cam->GetEntity().GetComponent<CameraController>() : nullptr;
}

float CameraController::FrustumHeightAtDistance(float distance) const {
  return fb::FrustumHeightAtDistance(distance, _camera ? _camera->fieldOfView : 0.0f);
}

float CameraController::FOVForHeightAndDistance(float height, float distance) const {
  return fb::FOVForHeightAndDistance(height, distance);
}

// The fields are filled first because CalculateStartDZ reads the camera, the triggers and the
// index. With a null playerObject there is no speed to read, and trigger exits then count as
// backward.
void CameraController::InitializeCamera(Entity* playerObject, const std::vector<Ref<CameraTrigger>>& triggers,
                                        int startIndex) {
  _camera = GetEntity().GetComponent<Camera>();
  cameraTriggers = triggers;
  startCameraPositionIndex = startIndex;
  playerRigidbody = playerObject ? playerObject->GetComponent<RigidBody>() : nullptr;
  CalculateStartDZ();
  isChangingPosition = false;
}

void CameraController::CalculateStartDZ() {
  FB_ASSERT(!cameraTriggers.empty(), "a level needs at least one camera trigger");
  int start = std::clamp(startCameraPositionIndex, 0, static_cast<int>(cameraTriggers.size()) - 1);
  FB_ASSERT(start == startCameraPositionIndex, "the start camera position index must name a trigger");
  CameraTrigger* startTrigger = cameraTriggers[static_cast<size_t>(start)].Get();
  // The position is set outright below, so the old shake is forgotten; otherwise the next
  // LateUpdate would subtract an offset the camera no longer has.
  shakeOffset = glm::vec3(0);
  if (startTrigger) {
    GetTransform().SetPosition(startTrigger->CameraPosition());
    targetPosition = startTrigger->CameraPosition();
  }
  glm::ivec2 screen = GetEngine().screenSize;
  float fov = StartFieldOfView(static_cast<float>(screen.x), static_cast<float>(screen.y));
  if (_camera) _camera->fieldOfView = fov;
  // The reference distance always comes from the first trigger, wherever the level starts.
  if (CameraTrigger* first = cameraTriggers[0].Get())
    distanceFromTriggerToCamPos = glm::distance(first->CameraPosition(), first->GetTransform().Position());
  // At distance 10 and 15 degrees the view is 2 * 10 * tan(7.5), about 2.63 high. Slow motion aims
  // for half of that, about 1.32, so things there look twice as large.
  initHeightAtDist = fb::FrustumHeightAtDistance(distanceFromTriggerToCamPos, fov);
  initHeightAtDistForSlomo = initHeightAtDist * 0.5f;
}

void CameraController::PlayerLeftCameraTrigger(CameraTrigger* trigger) {
  int index = -1;
  for (size_t i = 0; i < cameraTriggers.size(); ++i)
    if (cameraTriggers[i].Get() == trigger) index = static_cast<int>(i);
  float vz = playerRigidbody ? playerRigidbody->Velocity().z : 0.0f;
  // A player that has all but stopped as it leaves (let go against a wall) heads to the side
  // it left by, not where the round-off in its speed points.
  constexpr float STILL_SPEED = 0.05f;
  if (playerRigidbody && std::abs(vz) < STILL_SPEED)
    vz = playerRigidbody->GetTransform().Position().z - trigger->GetTransform().Position().z;
  // With three triggers, leaving 1 forward selects 1 and backward selects 0, while leaving 0
  // backward or 2 forward gives -1. A trigger that is not in the list also gives -1, which leaves
  // the current target alone.
  int selected = CameraPositionIndexOnExit(index, static_cast<int>(cameraTriggers.size()), vz);
  if (selected < 0) return;
  CameraTrigger* t = cameraTriggers[static_cast<size_t>(selected)].Get();
  if (!t) return;
  // LateUpdate does not glide in slow motion, so a target set then waits until SetSlomoMode(false)
  // puts the camera on it.
  targetPosition = t->CameraPosition();
  isChangingPosition = true;
}

glm::vec3 CameraController::GenerateRandomSlomoPosition() {
  Random& r = GetEngine().GetRandom();
  float x = r.Range(-MAX_OFFSET_ASIDE, MAX_OFFSET_ASIDE);
  float y = r.Range(0.2f, MAX_OFFSET_UP);
  float z = r.Range(-MAX_OFFSET_ASIDE, MAX_OFFSET_ASIDE);
  return {x, y, z};
}

void CameraController::SetSlomoMode(bool enabled, Transform* toFollow, float duration) {
  isSlomo = enabled;
  if (enabled) {
    shakeStrength = 0;
    dzEnabledForSlomo = true;
    // A zero duration would make the drift infinite; hold it at a tiny positive value.
    slomoDuration = duration > 0 ? duration : 0.0001f;
    glm::vec3 startOffset = GenerateRandomSlomoPosition();
    glm::vec3 endOffset = GenerateRandomSlomoPosition();
    slomoToFollow = toFollow ? &toFollow->GetEntity() : nullptr;
    slomoCurrentOffset = startOffset;
    // Drift per second: from (1, 2, 0) to (3, 2, 0) in 2 s it is (1, 0, 0). LateUpdate keeps
    // adding it, so a longer slow motion carries on along the same line.
    slomoDeltaVector = (endOffset - startOffset) / slomoDuration;
    return;
  }
  dzEnabledForSlomo = false;
  shakeOffset = glm::vec3(0);
  GetTransform().SetPosition(targetPosition);
  if (_camera) _camera->fieldOfView = fb::FOVForHeightAndDistance(initHeightAtDist, distanceFromTriggerToCamPos);
  GetTransform().SetRotation(CameraAngleNormal);
}

float CameraController::CloseUpHeight() const {
  const float aspect = _camera ? _camera->Aspect() : 1.0f;
  // The view's width is height * aspect, so the height for a given area is sqrt(area / aspect): an
  // area of 8 at aspect 2 needs a height of 2.
  const float least = aspect > 0 && closeUpMinArea > 0 ? std::sqrt(closeUpMinArea / aspect) : 0.0f;
  return std::max(initHeightAtDistForSlomo, least);
}

glm::vec3 CameraController::CloseUpOffset(glm::vec3 offset) const {
  const float len = glm::length(offset);
  if (closeUpWidestView <= 0 || closeUpWidestView >= 180 || len < 1e-4f) return offset;
  // The distance at which CloseUpHeight just fills the widest view: height 2 at 90 degrees gives 1
  // / tan(45) = 1. An offset of 0.5 straight up is then stretched to 1, within the cap of 4.
  const float least = CloseUpHeight() * 0.5f / std::tan(closeUpWidestView * 0.5f * DEG2RAD);
  if (len >= least) return offset;
  // The longest stretch along the offset that stays among the offsets a close-up may take.
  const glm::vec3 u = offset / len;
  float most = 1e9f;
  if (u.y > 0) most = std::min(most, MAX_OFFSET_UP / u.y);
  if (std::abs(u.x) > 0) most = std::min(most, MAX_OFFSET_ASIDE / std::abs(u.x));
  if (std::abs(u.z) > 0) most = std::min(most, MAX_OFFSET_ASIDE / std::abs(u.z));
  return u * std::max(len, std::min(least, most));
}

void CameraController::Shake(float strength) {
  // A close-up keeps the struck body dead ahead.
  if (isSlomo) return;
  const double now = GetEngine().GetTime().unscaledTime;
  // What is left of the running shake, fading linearly: 0.1 s into a shake of 1 it is 0.5, so a
  // new 0.4 is dropped and a 0.6 takes over.
  const float left = shakeStrength * std::max(0.0f, 1.0f - static_cast<float>(now - shakeStart) / SHAKE_SECONDS);
  if (strength <= left) return;
  shakeStrength = strength;
  shakeStart = now;
}

void CameraController::LateUpdate() {
  float dt = GetEngine().GetTime().deltaTime;
  Transform& tr = GetTransform();
  // Last frame's shake comes off first, so the rig below works from the camera's true place.
  if (shakeOffset != glm::vec3(0)) {
    tr.SetPosition(tr.Position() - shakeOffset);
    shakeOffset = glm::vec3(0);
  }
  Entity* followed = slomoToFollow.Get();
  if (isSlomo) {
    if (followed) {
      slomoCurrentOffset += slomoDeltaVector * dt;
      glm::vec3 body = followed->GetTransform().Position();
      glm::vec3 pos = body + CloseUpOffset(slomoCurrentOffset);
      tr.SetPosition(pos);
      tr.SetRotation(LookRotation(body - pos, {0, 1, 0}));
    }
  } else if (isChangingPosition) {
    glm::vec3 pos = tr.Position();
    glm::vec3 next;
    if (lerpOrDamp) {
      float t = std::clamp(lerpSpeed * dt, 0.0f, 1.0f);
      next = pos + (targetPosition - pos) * t;
    } else {
      next = SmoothDampStep(pos, targetPosition, refVelocity, dampsSpeed * dt, dt);
    }
    tr.SetPosition(next);
    glm::vec3 d = next - targetPosition;
    if (glm::dot(d, d) < GLIDE_STOP_DISTANCE_SQ) isChangingPosition = false;
  }
  // Comes after the move so that the distance is this frame's. A height of 2 needs 90 degrees at
  // distance 1 and about 53 at distance 2; distance 0 is skipped because it is divided by.
  if (dzEnabledForSlomo && followed && _camera) {
    float d = glm::distance(tr.Position(), followed->GetTransform().Position());
    if (d > 0) _camera->fieldOfView = fb::FOVForHeightAndDistance(CloseUpHeight(), d);
  }
  // The shake runs on real time, so a hit-stop's frozen frames still shake. Two sines of
  // unrelated rates across the view, not the engine's random draws (a shake changes no play).
  if (shakeStrength > 0) {
    const float t = static_cast<float>(GetEngine().GetTime().unscaledTime - shakeStart);
    const float left = 1.0f - t / SHAKE_SECONDS;
    if (left <= 0) {
      shakeStrength = 0;
    } else {
      const float a = shakeStrength * left * left;
      shakeOffset = tr.Right() * (a * std::sin(t * 97.0f)) + tr.Up() * (a * 0.7f * std::sin(t * 131.0f + 1.3f));
      tr.SetPosition(tr.Position() + shakeOffset);
    }
  }
}

}  // namespace fb
