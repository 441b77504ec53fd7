/*
 * Goes side by side when the screen is wider than tall, so a square one stacks, and Update lays
 * out again only when that choice flips or nothing was applied yet.
 */
#include "ui/orientation_split.h"

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace fb {

namespace {

void Place(const Ref<Entity>& e, glm::vec2 anchorMin, glm::vec2 anchorMax, float topInset) {
  if (!e) return;
  auto* rt = e->GetComponent<RectTransform>();
  if (!rt) rt = e->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = {0.5f, 0.5f};
  // Shrinking by the inset and moving the centre down by half of it lowers only the top edge: an
  // inset of 100 gives -100 and -50.
  rt->sizeDelta = {0, -topInset};
  rt->anchoredPosition = {0, -topInset * 0.5f};
}

}  // namespace

void OrientationSplit::OnEnable() {
  const glm::vec2 s = GetEngine().screenSize;
  Apply(s.x > s.y);
}

void OrientationSplit::Update() {
  const glm::vec2 s = GetEngine().screenSize;
  const bool landscape = s.x > s.y;
  if (!applied_ || landscape != landscape_) Apply(landscape);
}

void OrientationSplit::Apply(bool landscape) {
  applied_ = true;
  landscape_ = landscape;
  if (landscape) {
    Place(first, {0, 0}, {0.5f, 1}, topInset);
    Place(second, {0.5f, 0}, {1, 1}, topInset);
  } else {
    Place(first, {0, 0.5f}, {1, 1}, topInset);
    // The lower half does not reach the top, so it takes no inset.
    Place(second, {0, 0}, {1, 0.5f}, 0);
  }
}

}  // namespace fb
