#pragma once
// Layout of one UI entity inside its parent's rectangle, in the canvas's reference pixels with
// y up from the bottom. The anchors pick a sub-rectangle of the parent (0..1 of its size);
// the element's size is that sub-rectangle's size plus `sizeDelta`, and its pivot sits at
// `anchoredPosition` from the anchor point (the anchor rectangle at the pivot's fraction).
// Equal anchors give a fixed-size element; anchors 0 and 1 stretch it with the parent.
// The entity's Transform local scale (x, y) scales the element about its pivot, children
// included; Transform position and rotation play no part in screen-space layout.
// An entity under a canvas without a RectTransform takes its parent's rectangle.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_rect.h"

namespace fb {

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 sizeDelta{100, 100};
  glm::vec2 anchoredPosition{0, 0};

  // Shorthands for the two common shapes.
  void SetFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0, 0}, glm::vec2 pivotAt = {0.5f, 0.5f});
  // Stretches over the parent, inset by `margin` on every side.
  void SetStretch(float margin = 0);

  // This element's rectangle inside a parent rectangle (both in the parent's layout units).
  UiRect Layout(const UiRect& parent) const;
  // Where the pivot lands inside that rectangle.
  glm::vec2 PivotPoint(const UiRect& own) const { return own.min + own.Size() * pivot; }
};

}  // namespace fb
