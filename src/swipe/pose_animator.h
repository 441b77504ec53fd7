#pragma once
// The float parameters that pose the swipe preview figure ("x" and "y"). In the game an
// adapter over the figure's StickmanAnimator.
#include <string_view>

#include "platform/core/component.h"

namespace fb {

class PoseAnimator : public Component {
 public:
  virtual void SetFloat(std::string_view key, float value) = 0;
};

}  // namespace fb
