#pragma once
// Runs a scene-given step each time its entity is shown: for screens whose controls show a
// value kept by a component that has no hold on them (the volume sliders of the sound player).
#include <functional>

#include "platform/core/component.h"

namespace fb {

class MenuOpenHook : public Component {
 public:
  std::function<void()> onEnable;

  void OnEnable() override {
    if (onEnable) onEnable();
  }
};

}  // namespace fb
