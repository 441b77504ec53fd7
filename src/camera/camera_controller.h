#pragma once
// The camera rig on the main camera: it stands at one of the level's fixed camera positions,
// glides to another when the player walks out of a camera trigger, and during slow motion
// drifts around the struck body with a dolly zoom that keeps the body the same size on screen,
// never so large or so near the lens that one limb or the slash band fills half the frame.
// A shake swings the view across itself on top of all that and dies out within a few frames
// of real time; it is taken off again before the rig moves, so it never adds up.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "session/player_camera.h"

namespace fb {

class Camera;
class CameraTrigger;
class Entity;
class RigidBody;
class Transform;

class CameraController : public PlayerCamera {
 public:
  static constexpr float GLIDE_STOP_DISTANCE_SQ = 1.0f;
  // How far a close-up's offset from the body reaches: up, and to either side on x and z.
  static constexpr float MAX_OFFSET_UP = 4.0f, MAX_OFFSET_ASIDE = 5.0f;

  Ref<RigidBody> playerRigidbody;
  glm::quat CameraAngleNormal{1, 0, 0, 0};
  glm::vec3 targetPosition{0};
  // Editor values; the scene sets them.
  float dampsSpeed = 0;
  float lerpSpeed = 0;
  bool lerpOrDamp = false;
  bool dzEnabledForSlomo = false;
  // Editor value: the least area (square metres) of the view at the followed body in a
  // close-up. The dolly zoom keeps the view's height there at initHeightAtDistForSlomo, unless
  // that would leave the view smaller than this area in the window's shape; then it keeps the
  // height that gives this area, so that a slash band or a limb never fills half the frame.
  // Zero keeps the plain dolly zoom.
  float closeUpMinArea = 0;
  // Editor value: the widest view (degrees) a close-up opens to. The dolly zoom widens the view
  // as the camera comes near the body; an offset that drifts nearer than the distance giving
  // this view is lengthened along itself, as far as the offsets a close-up may take allow (up
  // to 4 above the body and 5 aside), so nothing next to the body swells up before the lens.
  // Zero: no limit.
  float closeUpWidestView = 0;

  void LateUpdate() override;

  float FrustumHeightAtDistance(float distance) const;
  float FOVForHeightAndDistance(float height, float distance) const;
  void InitializeCamera(Entity* playerObject, const std::vector<Ref<CameraTrigger>>& cameraTriggers,
                        int startCameraPositionIndex) override;
  void CalculateStartDZ();
  void PlayerLeftCameraTrigger(CameraTrigger* trigger);
  void SetSlomoMode(bool enabled, Transform* toFollow, float duration);
  glm::vec3 GenerateRandomSlomoPosition();
  void StopDZ() { dzEnabledForSlomo = false; }
  // The view height the dolly zoom keeps at the followed body in this window (metres).
  float CloseUpHeight() const;
  // The camera's offset from the followed body for a drawn offset: `offset` itself, or
  // lengthened along itself to keep the view within closeUpWidestView.
  glm::vec3 CloseUpOffset(glm::vec3 offset) const;
  // Shakes the view by up to `strength` metres (the strongest shake running wins; none in a
  // slow-motion close-up).
  void Shake(float strength);
  static constexpr float SHAKE_SECONDS = 0.2f;
  // Where the shake has put the camera off its place this frame (zero at rest).
  glm::vec3 ShakeOffset() const { return shakeOffset; }

  bool IsSlomo() const { return isSlomo; }
  bool IsChangingPosition() const { return isChangingPosition; }
  float InitHeightAtDist() const { return initHeightAtDist; }
  float InitHeightAtDistForSlomo() const { return initHeightAtDistForSlomo; }
  float DistanceFromTriggerToCamPos() const { return distanceFromTriggerToCamPos; }
  glm::vec3 SlomoCurrentOffset() const { return slomoCurrentOffset; }
  // What the close-up looks at (null outside slow motion or once it is gone).
  Entity* SlomoFollowed() const { return isSlomo ? slomoToFollow.Get() : nullptr; }
  glm::vec3 SlomoDeltaVector() const { return slomoDeltaVector; }
  glm::vec3 RefVelocity() const { return refVelocity; }
  int StartCameraPositionIndex() const { return startCameraPositionIndex; }
  Camera* GetCamera() const { return _camera.Get(); }

  // The rig on the engine's main camera, or null.
  static CameraController* OfMainCamera(Engine& engine);

 private:
  Ref<Camera> _camera;
  float initHeightAtDist = 0;
  float initHeightAtDistForSlomo = 0;
  bool isSlomo = false;
  float slomoDuration = 1.0f;
  glm::vec3 slomoDeltaVector{0};
  glm::vec3 slomoCurrentOffset{0};
  Ref<Entity> slomoToFollow;
  glm::vec3 refVelocity{0};
  std::vector<Ref<CameraTrigger>> cameraTriggers;
  bool isChangingPosition = false;
  float distanceFromTriggerToCamPos = 0;
  int startCameraPositionIndex = 0;
  float shakeStrength = 0;
  double shakeStart = 0;  // unscaled seconds
  glm::vec3 shakeOffset{0};
};

}  // namespace fb
