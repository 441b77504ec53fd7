/*
 * Polls the slider each late update and rewrites the label only when the rounded percentage
 * changes.
 */
#include "menus/percent_label.h"

#include <cmath>
#include <string>

#include "platform/ui/slider.h"
#include "menus/menu_widgets.h"

namespace fb {

void PercentLabel::LateUpdate() {
  if (!slider) return;
  const int percent = static_cast<int>(std::lround(slider->NormalizedValue() * 100.0f));
  // shown_ starts at -1, so a first 0% is written too.
  if (percent == shown_) return;
  shown_ = percent;
  menu::SetLabel(label, std::to_string(percent) + "%");
}

}  // namespace fb
