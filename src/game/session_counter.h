#pragma once
// Counts app launches and starts the analytics client once per launch. Its entity survives
// scene loads; the copy each later load brings destroys itself at once.
#include "platform/core/component.h"

namespace fb {

class SessionCounter : public Component {
 public:
  static constexpr const char* SESSION_COUNTER_TAG = "SessionCounter";
  void Awake() override;
};

}  // namespace fb
