#pragma once
// Base of every component that the UI module draws or hit-tests. The module calls Draw once
// per frame for each element of an active canvas, with the element's screen rectangle, the
// screen pixels per reference pixel at that element (canvas scale times the scales of the
// entity and its ancestors) and the alpha of the canvas groups above it.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_rect.h"

namespace fb {

class UiPainter;

struct UiDrawArgs {
  UiRect rect;
  glm::vec2 scale{1};
  float alpha = 1;
  // The canvas's own scale, without the entities' (see UiSpace::restScale).
  float restScale = 1;
};

class UiElement : public Component {
 public:
  virtual void Draw(UiPainter& /*painter*/, const UiDrawArgs& /*args*/) {}
  // Whether the pointer stops at this element (and whatever lies under it misses out).
  virtual bool IsPointerTarget() const { return false; }
};

}  // namespace fb
