#pragma once
// How UI rectangles are carried down a canvas tree. Each entity gets a node: its rectangle in
// layout units (reference pixels) and the mapping from layout units to screen pixels, which
// folds in the canvas scale and the scales of the entity and its ancestors; plus what the
// canvas groups above it say about alpha and the pointer.
#include <glm/glm.hpp>

#include "platform/ui/ui_rect.h"

namespace fb {

class Entity;

// screen = offset + scale * layout
struct UiSpace {
  glm::vec2 offset{0};
  glm::vec2 scale{1};
  // Screen pixels per layout unit of the canvas itself, before the scales of entities: what
  // text is rasterized for, so that a panel scaling in draws its text from one size of font.
  float restScale = 1;
  glm::vec2 Map(glm::vec2 p) const { return offset + scale * p; }
  UiRect Map(const UiRect& r) const { return {Map(r.min), Map(r.max)}; }
};

struct UiNode {
  UiRect local;
  UiSpace space;
  float alpha = 1;
  bool interactable = true;
  bool blocksPointer = true;
  UiRect Screen() const { return space.Map(local); }
};

namespace ui_layout {
// The node of `child` inside `parent`'s node: its RectTransform (or the parent's rectangle),
// its Transform scale about its pivot and its CanvasGroup.
UiNode Child(const UiNode& parent, const Entity& child);
// Applies the entity's CanvasGroup to a node (used for the canvas entity itself).
void ApplyGroup(const Entity& e, UiNode& node);
}  // namespace ui_layout

}  // namespace fb
