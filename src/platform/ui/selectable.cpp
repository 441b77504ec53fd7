/*
 * Implements the press behaviour shared by buttons, toggles and sliders. Button turns a release
 * inside the element into a click, and Toggle hooks into that click to flip its state, while
 * Slider sets its value directly from presses and drags. Pointer changes go through the notifying
 * setters; the WithoutNotify variants update the same state without running listeners.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_painter.h"

namespace fb {

Color Selectable::CurrentTint() const {
  // The order is the priority: disabled beats pressed, and pressed beats hovered.
  if (!interactable) return disabledTint;
  if (pressed_) return pressedTint;
  if (hovered_) return hoverTint;
  return normalTint;
}

// Ends a held press here, so that press-and-hold listeners always see their release, also
// when the element is hidden or destroyed while held.
void Selectable::OnDisable() {
  hovered_ = false;
  if (pressed_) {
    // Cleared before the call, so release listeners already see the element as not pressed;
    // passing false ends the press without a click.
    pressed_ = false;
    PointerUp(false);
  }
}

void Button::PointerDown(glm::vec2, const UiRect&) { onPointerDown.Invoke(); }

void Button::PointerUp(bool inside) {
  onPointerUp.Invoke();
  if (inside) {
    // Runs before the click listeners, so those on a toggle already read the new state.
    Clicked();
    onClick.Invoke();
  }
}

void Toggle::Awake() { ApplyCheckmark(); }

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // State and checkmark are updated first, so listeners see both in step with the value they
  // receive.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ApplyCheckmark();
}

void Toggle::Clicked() { SetIsOn(!isOn_); }

void Toggle::ApplyCheckmark() {
  if (Entity* c = checkmark.Get()) c->SetActive(isOn_);
}

float Slider::Constrain(float v) const {
  // Sorting the bounds lets a slider run backwards, since clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  // Compares constrained values, so dragging past an end or within one whole-number step does not
  // notify again.
  const float old = Value();
  value_ = Constrain(v);
  if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Constrain(v); }

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also works for a reversed range: from 10 down to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

float Slider::ValueAt(float x, const UiRect& rect) const {
  // A bar without width yields minValue instead of dividing by zero.
  const float t = rect.Width() > 0 ? std::clamp((x - rect.min.x) / rect.Width(), 0.0f, 1.0f) : 0.0f;
  return Constrain(minValue + (maxValue - minValue) * t);
}

void Slider::PointerDown(glm::vec2 p, const UiRect& rect) { SetValue(ValueAt(p.x, rect)); }
void Slider::PointerDrag(glm::vec2 p, const UiRect& rect) { SetValue(ValueAt(p.x, rect)); }

void Slider::Draw(UiPainter& painter, const UiDrawArgs& args) {
  const UiRect& r = args.rect;
  const float radius = cornerRadius * std::min(args.scale.x, args.scale.y);
  auto faded = [&](Color c) {
    c.a *= args.alpha;
    return c;
  };
  painter.FillRect(r, faded(backgroundColor), radius);
  const float t = NormalizedValue();
  if (t > 0) painter.FillRect({r.min, {r.min.x + r.Width() * t, r.max.y}}, faded(fillColor), radius);
  if (showHandle && interactable) {
    Color h = handleColor;
    if (IsPressed()) h = {h.r * pressedTint.r, h.g * pressedTint.g, h.b * pressedTint.b, h.a};
    painter.FillCircle({r.min.x + r.Width() * t, r.Center().y}, r.Height() * 0.75f, faded(h));
  }
}

}  // namespace fb
