/*
 * Turns anchors, pivot and size into a concrete rectangle within a parent.
 */
#include "platform/ui/rect_transform.h"

namespace fb {

void RectTransform::SetFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec2 pivotAt) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  anchoredPosition = position;
  pivot = pivotAt;
}

void RectTransform::SetStretch(float margin) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // The size adds to the anchored span, so a margin of 10 in a 200-wide parent gives 200 - 20 =
  // 180.
  sizeDelta = glm::vec2(-2 * margin);
  anchoredPosition = {0, 0};
  pivot = {0.5f, 0.5f};
}

UiRect RectTransform::Layout(const UiRect& parent) const {
  const glm::vec2 amin = parent.min + parent.Size() * anchorMin;
  const glm::vec2 amax = parent.min + parent.Size() * anchorMax;
  const glm::vec2 size = (amax - amin) + sizeDelta;
  const glm::vec2 pivotPos = amin + (amax - amin) * pivot + anchoredPosition;
  // For a centred 100-wide element in a parent spanning 0 to 200, the pivot is at 100 and the
  // rectangle runs from 50 to 150.
  const glm::vec2 min = pivotPos - size * pivot;
  return {min, min + size};
}

}  // namespace fb
