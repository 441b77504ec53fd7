#pragma once
// Fades and locks a whole subtree: every element at or under this entity is drawn with its
// alpha multiplied by `alpha`; `interactable` false makes the buttons and sliders below ignore
// presses (they still cover what lies beneath); `blocksPointer` false lets the pointer pass
// through the subtree as if it were not there. Groups nest by multiplying.
#include "platform/core/component.h"

namespace fb {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksPointer = true;
};

}  // namespace fb
