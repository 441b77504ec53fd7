#pragma once
// Paints small pictures for the menus on the CPU: filled shapes with soft one-pixel edges,
// each blended over what is there. Coordinates are pixels with y up from the bottom row, as
// textures are stored.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"

namespace fb {

class Texture;

class PicturePainter {
 public:
  PicturePainter(int width, int height);

  void Disc(glm::vec2 centre, float radius, Color c);
  void Ring(glm::vec2 centre, float radius, float thickness, Color c);
  void Ellipse(glm::vec2 centre, glm::vec2 radii, Color c);
  // A stroke of `radius` around the segment from `a` to `b` (round ends).
  void Capsule(glm::vec2 a, glm::vec2 b, float radius, Color c);
  void Box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius, Color c);
  // A convex polygon, in either winding.
  void Polygon(const std::vector<glm::vec2>& points, Color c);

  std::shared_ptr<Texture> ToTexture() const;

 private:
  // Blends `c` into every pixel by coverage from a signed distance (negative inside).
  template <typename Distance>
  void Fill(glm::vec2 lo, glm::vec2 hi, Color c, Distance distance);

  int width_, height_;
  std::vector<float> rgba_;  // straight alpha, 0..1
};

}  // namespace fb
