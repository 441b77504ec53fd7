#pragma once
// A value bar the menus drive (stat bars, the preview's stamina, the slow-motion slider). It
// keeps its value and maximum and hands each change to the widget that draws it.
#include <functional>

#include "platform/core/component.h"

namespace fb {

class MenuBar : public Component {
 public:
  // Called with (value, maxValue) after every change.
  std::function<void(float, float)> onChanged;

  float Value() const { return value_; }
  float MaxValue() const { return maxValue_; }
  void SetValue(float v) {
    value_ = v;
    if (onChanged) onChanged(value_, maxValue_);
  }
  void SetMaxValue(float m) {
    maxValue_ = m;
    if (onChanged) onChanged(value_, maxValue_);
  }

 private:
  float value_ = 0;
  float maxValue_ = 1;
};

}  // namespace fb
