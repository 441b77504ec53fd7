#pragma once
// Pulses the swipe-to-attack prompt's button: shrink, grow, shrink..., each half-beat a 0.7 s
// scale tween with quadratic ease-in-out whose completion starts the next, until a half-beat
// would start while the button is no longer shown.
#include <cstdint>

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

  void EndlessScaleBounce(bool decrease);
  // A half-beat is under way (it runs to its end even if the prompt is hidden meanwhile).
  bool IsPulsing() const;

 private:
  uint64_t tween_ = 0;
};

}  // namespace fb
