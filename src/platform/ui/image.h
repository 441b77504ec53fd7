#pragma once
// A filled rectangle: a flat colour, or a texture (GL texture name, with a uv sub-rectangle)
// tinted by the colour. Corners may be rounded (radius in reference pixels). `fillAmount` below
// 1 draws only the left part of the rectangle, for bars.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/ui/graphic.h"

namespace fb {

class Image : public Graphic {
 public:
  uint32_t texture = 0;
  // (u0, v0, u1, v1); (u0, v0) lands on the top-left corner (textures uploaded top row first).
  glm::vec4 uvRect{0, 0, 1, 1};
  float cornerRadius = 0;
  float fillAmount = 1;

  void Draw(UiPainter& painter, const UiDrawArgs& args) override;
};

}  // namespace fb
