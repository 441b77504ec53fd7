#pragma once
// A UI element that shows something in a colour: the base of Image and Text. Graphics let the
// pointer through unless `raycastTarget` is set (a modal panel sets it to shield the buttons
// behind it).
#include "platform/core/color.h"
#include "platform/ui/ui_element.h"

namespace fb {

class Graphic : public UiElement {
 public:
  Color color = Color::White();
  bool raycastTarget = false;

  bool IsPointerTarget() const override { return raycastTarget; }

 protected:
  // The colour to draw with: `color`, tinted by a button or toggle on the same entity, and
  // multiplied by the group alpha.
  Color DrawColor(float groupAlpha) const;
};

}  // namespace fb
