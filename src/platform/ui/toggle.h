#pragma once
// A button with an on/off state: each click flips it. While on, the `checkmark` entity (if
// any) is active; while off it is hidden. The Image on the entity takes `onColor` or
// `offColor` (multiplied with its own colour) when those are set to differ from white.
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace fb {

class Entity;

class Toggle : public Button {
 public:
  UiEvent<bool> onValueChanged;
  Ref<Entity> checkmark;
  Color onColor = Color::White();
  Color offColor = Color::White();

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // The Image colour factor for the present state.
  Color StateColor() const { return isOn_ ? onColor : offColor; }

  void Awake() override;

 protected:
  void Clicked() override;

 private:
  void ApplyCheckmark();
  bool isOn_ = false;
};

}  // namespace fb
