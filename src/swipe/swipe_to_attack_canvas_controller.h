#pragma once
// Pulses the swipe-to-attack prompt's button: shrink, grow, shrink..., each half-beat a 0.7 s
// scale tween with quadratic ease-in-out, until the button is no longer shown.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Entity;

class SwipeToAttackCanvasController : public Component {
 public:
  static constexpr float HALF_BEAT_SECONDS = 0.7f;

  Ref<Entity> swipeToAttackButton;
  glm::vec3 normalScale{1, 1, 1};
  glm::vec3 decreasedScale{0.8f, 0.8f, 1.0f};

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void EndlessScaleBounce(bool decrease);
  bool IsPulsing() const { return tweening; }

 private:
  bool tweening = false;
  bool decreasing = false;
  // Once the prompt has been hidden the pulse is over for the life of the scene.
  bool ended = false;
  float elapsed = 0;
  glm::vec3 fromScale{1}, toScale{1};
};

}  // namespace fb
