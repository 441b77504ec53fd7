#pragma once
// Counts app launches and starts the analytics client once per launch. Its entity survives
// scene loads; the copy each later load brings destroys itself at once. A "session" in its
// name, its tag and the stored key "PREFKEY_sessions_count" is one launch of the program; the
// round's controller as other components see it is the GameSession.
#include "platform/core/component.h"

namespace fb {

class SessionCounter : public Component {
 public:
  static constexpr const char* SESSION_COUNTER_TAG = "SessionCounter";
  void Awake() override;
};

}  // namespace fb
