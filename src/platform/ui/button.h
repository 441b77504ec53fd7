#pragma once
// A clickable element; its look is the Image (and child Texts) on its entity. A click is a
// press and a release both on the button. Press-and-hold controls use onPointerDown and
// onPointerUp: every down is followed by exactly one up, also when the button goes away or
// stops being interactable while held.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace fb {

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;
  // The screen's way back: the keyboard's Backspace and the gamepad's B press it when it is
  // the topmost cancel button that can be reached.
  bool isCancel = false;
  // The screen's main action: the keys' focus starts on the topmost reachable default button,
  // and Enter presses it while nothing else has the focus.
  bool isDefault = false;

 protected:
  void PointerDown(glm::vec2 p, const UiRect& rect) override;
  void PointerUp(bool inside) override;
  // Runs before the onClick listeners.
  virtual void Clicked() {}
};

}  // namespace fb
