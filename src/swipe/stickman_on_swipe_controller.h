#pragma once
// The swipe preview: a small stickman placed where the finger went down that shows, while
// the finger is held, the pose of the coming move, an arrow along the swipe and the player's
// stamina. Drawn by a camera of its own; shown only with the silhouette option on.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "session/player_follower.h"

namespace fb {

class Camera;
class Entity;
class GameSession;
class PoseAnimator;
class StickmanGeneralController;

class StickmanOnSwipeController : public PlayerFollower {
 public:
  static constexpr const char* ANIMATOR_X_KEY = "x";
  static constexpr const char* ANIMATOR_Y_KEY = "y";

  // Renderers of the figure's body, cloak and sword, and of the arrow beside it.
  Ref<Component> characterMesh, cloakMesh;
  Ref<PoseAnimator> animator;
  Ref<Component> sword;
  Ref<Component> spriteRenderer;
  // x and y in pixels beside the finger, z the depth in front of swiperCamera.
  glm::vec3 Offset{60, 90, 4};
  Ref<Camera> swiperCamera;
  // The stamina bar's entity (carries a MenuBar).
  Ref<Entity> slider;
  Ref<GameSession> gameController;

  void Start() override;
  void LateUpdate() override;

  // `maxStamina` and `stamina` of the player are read through these, so that the preview does
  // not depend on how the stickman is built.
  void SetPlayer(StickmanGeneralController* player) override;
  // The same from any owner of a stamina value; `owner`'s lifetime guards the pointer.
  void SetPlayerStats(Object* owner, float maxStamina, const float* stamina);
  void SetShowing(bool show);

  bool IsSwiping() const { return isSwiping; }
  // The signed angle in degrees from screen up to `n`, counter-clockwise positive.
  static float ArrowAngle(glm::vec2 n);

 private:
  bool isSwiping = false;
  glm::vec3 initialSwipePosition{0};
  const float* playerStamina = nullptr;
  Ref<Object> player;
};

}  // namespace fb
