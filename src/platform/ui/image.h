#pragma once
// A filled rectangle: a flat colour, or a texture tinted by the colour (one of the renderer's
// code-made textures, uploaded by the UI on first use, or a GL texture name made elsewhere). Corners may be rounded (radius in reference pixels). `fillAmount` below
// 1 draws only the left part of the rectangle, for bars.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/ui/graphic.h"

namespace fb {

class Texture;
struct Sprite;

class Image : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  // Used when `texture` is empty: a GL texture name owned by someone else.
  uint32_t glTexture = 0;
  // u, v, width, height in 0..1 with v up (the renderer's convention: row 0 at the bottom).
  glm::vec4 uvRect{0, 0, 1, 1};
  float cornerRadius = 0;
  float fillAmount = 1;

  // Takes the sprite's texture and uv rectangle.
  void SetSprite(const Sprite& sprite);

  void Draw(UiPainter& painter, const UiDrawArgs& args) override;
};

}  // namespace fb
