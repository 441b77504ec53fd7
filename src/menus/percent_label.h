#pragma once
// Writes a slider's value as a whole percentage of its range into a label, whoever moved it.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Entity;
class Slider;

class PercentLabel : public Component {
 public:
  Ref<Slider> slider;
  Ref<Entity> label;

  void LateUpdate() override;

 private:
  int shown_ = -1;
};

}  // namespace fb
