#pragma once
// A horizontal bar showing a value between minValue and maxValue: a background, a fill from
// the left up to the value and an optional round handle. When interactable, pressing the bar
// and dragging sets the value from the pointer's x (the bar's left edge is minValue, its right
// edge maxValue, clamped outside); a display-only slider (interactable false) ignores the
// pointer entirely and lets it through to what lies beneath.
#include "platform/core/color.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace fb {

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Color backgroundColor = Color::Hex(0x2a3442, 0.85f);
  Color fillColor = Color::Hex(0x5cc8ff);
  Color handleColor = Color::White();
  bool showHandle = true;
  // Reference pixels.
  float cornerRadius = 12;
  UiEvent<float> onValueChanged;

  float Value() const { return Constrain(value_); }
  // Clamps (and rounds when wholeNumbers); listeners run only if the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 position of the value along the bar.
  float NormalizedValue() const;
  // The value under screen x for a bar occupying `rect` (clamped).
  float ValueAt(float x, const UiRect& rect) const;

  bool IsPointerTarget() const override { return interactable; }
  void Draw(UiPainter& painter, const UiDrawArgs& args) override;

 protected:
  void PointerDown(glm::vec2 p, const UiRect& rect) override;
  void PointerDrag(glm::vec2 p, const UiRect& rect) override;

 private:
  float Constrain(float v) const;
  float value_ = 0;
};

}  // namespace fb
