/*
 * Steps down the canvas tree: a child starts as a copy of its parent's node, so alpha and the
 * pointer flags carry on down, and then its own rectangle, scale and group are folded in.
 */
#include "platform/ui/ui_layout.h"

#include "platform/core/entity.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace fb::ui_layout {

void ApplyGroup(const Entity& e, UiNode& node) {
  if (const auto* g = e.GetComponent<CanvasGroup>()) {
    node.alpha *= g->alpha;
    node.interactable = node.interactable && g->interactable;
    node.blocksPointer = node.blocksPointer && g->blocksPointer;
  }
}

UiNode Child(const UiNode& parent, const Entity& child) {
  UiNode n = parent;
  const auto* rt = child.GetComponent<RectTransform>();
  n.local = rt ? rt->Layout(parent.local) : parent.local;
  const glm::vec3 s = child.GetTransform().LocalScale();
  const glm::vec2 k{s.x, s.y};
  if (k != glm::vec2(1)) {
    // Scaling about the pivot q: screen = o + S (q + k (p - q)).
    const glm::vec2 q = rt ? rt->PivotPoint(n.local) : n.local.Center();
    // With o = 0, S = 2, q = 50 and k = 0.5 the offset becomes 50 and the scale 1, so layout point
    // 50 stays on pixel 100.
    n.space.offset = parent.space.offset + parent.space.scale * q * (glm::vec2(1) - k);
    n.space.scale = parent.space.scale * k;
  }
  ApplyGroup(child, n);
  return n;
}

}  // namespace fb::ui_layout
