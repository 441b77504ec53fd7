#pragma once
// Sits on the short pooled effects (clashes, blood) whose requesters never hand them back:
// once the effect has played for its length it deactivates its own entity, returning it to
// its pool.
#include "platform/core/component.h"

namespace fb {

class EffectAutoRelease : public Component {
 public:
  explicit EffectAutoRelease(float playLength = 0.5f) : playLength(playLength) {}
  float playLength;

  void OnEnable() override { age = 0; }
  void Update() override;

 private:
  float age = 0;
};

}  // namespace fb
