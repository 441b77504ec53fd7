/*
 * Builds sprites that show a whole texture, sized by texel density or directly.
 */
#include "platform/render/sprite.h"

#include "platform/core/log.h"

namespace fb {

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  FB_ASSERT(texture != nullptr, "a sprite needs a texture");
  FB_ASSERT(pixelsPerUnit > 0, "pixels per unit must be positive");
  Sprite s;
  // Read before the move below empties `texture`; 256x128 texels at 100 give 2.56x1.28 m.
  s.size = glm::vec2(texture->Width(), texture->Height()) / pixelsPerUnit;
  s.texture = std::move(texture);
  return s;
}

Sprite Sprite::WithSize(std::shared_ptr<Texture> texture, glm::vec2 size) {
  Sprite s;
  s.texture = std::move(texture);
  s.size = size;
  return s;
}

}  // namespace fb
