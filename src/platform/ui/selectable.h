#pragma once
// Base of the elements that take presses (Button, Toggle, Slider). The UI module sends a press
// to the topmost element under the pointer and keeps sending that element the drags and the
// release of the same press, wherever the pointer goes. An element that is not interactable
// (itself or through a canvas group) still covers what lies beneath but ignores presses.
// The tints multiply the colour of the Image on the same entity.
#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/ui/ui_element.h"

namespace fb {

class Selectable : public UiElement {
 public:
  bool interactable = true;
  Color normalTint = Color::White();
  Color hoverTint{0.93f, 0.93f, 0.93f, 1};
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{1, 1, 1, 0.5f};

  // A press that began on this element is held.
  bool IsPressed() const { return pressed_; }
  // The pointer rests over this element (topmost); on touch screens, the last touch.
  bool IsHovered() const { return hovered_; }
  Color CurrentTint() const;

  bool IsPointerTarget() const override { return true; }
  void OnDisable() override;

 protected:
  friend class UiModule;
  // `rect` is the element's present screen rectangle.
  virtual void PointerDown(glm::vec2 /*p*/, const UiRect& /*rect*/) {}
  virtual void PointerDrag(glm::vec2 /*p*/, const UiRect& /*rect*/) {}
  // `inside`: released over this element (topmost), which makes the press a click. A press
  // also ends, not inside, when the element stops being active or interactable.
  virtual void PointerUp(bool /*inside*/) {}

 private:
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace fb
