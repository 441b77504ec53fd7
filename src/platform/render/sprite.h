#pragma once
// A picture cut from a texture: the uv rectangle it uses and its size in world units
// (metres) with the pivot that sits at the entity's origin.
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace fb {

struct Sprite {
  std::shared_ptr<Texture> texture;
  glm::vec4 uvRect{0, 0, 1, 1};  // u, v, width, height in 0..1 (v up)
  glm::vec2 size{1, 1};          // metres
  glm::vec2 pivot{0.5f, 0.5f};   // within the rectangle, 0..1 from the bottom-left

  // The whole texture, `pixelsPerUnit` texels per metre.
  static Sprite FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
  // The whole texture at a given size in metres.
  static Sprite WithSize(std::shared_ptr<Texture> texture, glm::vec2 size);
};

}  // namespace fb
