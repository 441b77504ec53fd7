/*
 * Draws anti-aliased shapes into a float pixel buffer in memory. Each shape method works out a
 * bounding box and a signed distance function and hands both to Fill, which turns distance into
 * coverage and blends the colour in. Shapes stack in call order, later ones over earlier ones.
 * ToTexture rounds the buffer to bytes without changing it, so painting can continue afterwards.
 */
#include "screens/picture_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"

namespace fb {

PicturePainter::PicturePainter(int width, int height)
    : width_(width), height_(height), rgba_(static_cast<size_t>(width) * height * 4, 0.0f) {}

template <typename Distance>
void PicturePainter::Fill(glm::vec2 lo, glm::vec2 hi, Color c, Distance distance) {
  // The extra pixel on each side leaves room for the soft edge; clamping to the picture cuts off
  // shapes that overhang it.
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(hi.x)) + 1);
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(hi.y)) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float d = distance(glm::vec2(x + 0.5f, y + 0.5f));
      // Coverage falls from 1 at half a pixel inside the edge to 0 at half a pixel outside; a
      // pixel centre exactly on the edge gets 0.5.
      const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
      // Skipping these pixels also keeps outA above zero for the division below.
      if (a <= 0) continue;
      float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
      const float outA = a + p[3] * (1 - a);
      const float src[3] = {c.r, c.g, c.b};
      // Colours are weighted by alpha, then divided by the new alpha to stay straight. This reads
      // the old p[3], so alpha is stored only after the loop.
      for (int k = 0; k < 3; ++k) p[k] = (src[k] * a + p[k] * p[3] * (1 - a)) / outA;
      p[3] = outA;
    }
  }
}

void PicturePainter::Disc(glm::vec2 centre, float r, Color c) {
  Fill(centre - r, centre + r, c, [=](glm::vec2 p) { return glm::length(p - centre) - r; });
}

// The stroke straddles `r`: radius 10 with thickness 4 covers 8 to 12.
void PicturePainter::Ring(glm::vec2 centre, float r, float thickness, Color c) {
  const float outer = r + thickness * 0.5f;
  Fill(centre - outer, centre + outer, c,
       [=](glm::vec2 p) { return std::abs(glm::length(p - centre) - r) - thickness * 0.5f; });
}

void PicturePainter::Ellipse(glm::vec2 centre, glm::vec2 radii, Color c) {
  // Distance scaled by the smaller radius: close enough for soft edges on small pictures.
  const float k = std::min(radii.x, radii.y);
  Fill(centre - radii, centre + radii, c,
       [=](glm::vec2 p) { return (glm::length((p - centre) / radii) - 1.0f) * k; });
}

void PicturePainter::Capsule(glm::vec2 a, glm::vec2 b, float r, Color c) {
  Fill(glm::min(a, b) - r, glm::max(a, b) + r, c, [=](glm::vec2 p) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping to the segment makes the round ends; when `a` equals `b` the shape is a disc.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t)) - r;
  });
}

void PicturePainter::Box(glm::vec2 centre, glm::vec2 half, float cr, Color c) {
  Fill(centre - half, centre + half, c, [=](glm::vec2 p) {
    // Measures from a box shrunk by the corner radius, which the last term adds back. With half 10
    // and cr 4, a point 10 right of the centre has q.x = 4, so its distance is 0.
    const glm::vec2 q = glm::abs(p - centre) - half + cr;
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - cr;
  });
}

void PicturePainter::Polygon(const std::vector<glm::vec2>& pts, Color c) {
  if (pts.size() < 3) return;
  glm::vec2 lo = pts[0], hi = pts[0];
  for (glm::vec2 p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  float area2 = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    area2 += a.x * b.y - b.x * a.y;
  }
  // The sign of the doubled area gives the winding, and flips the edge normals so they point
  // outward.
  const float side = area2 >= 0 ? 1.0f : -1.0f;  // either winding will do
  Fill(lo, hi, c, [&pts, side](glm::vec2 p) {
    // Largest signed distance to the edges' lines: exact inside, close enough just outside.
    float d = -1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
      const glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
      const glm::vec2 e = glm::normalize(b - a);
      const glm::vec2 outward = side * glm::vec2(e.y, -e.x);
      d = std::max(d, glm::dot(p - a, outward));
    }
    return d;
  });
}

std::shared_ptr<Texture> PicturePainter::ToTexture() const {
  std::vector<uint8_t> bytes(rgba_.size());
  for (size_t i = 0; i < rgba_.size(); ++i)
    bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(rgba_[i], 0.0f, 1.0f) * 255.0f));
  return Texture::FromRgba(width_, height_, std::move(bytes));
}

}  // namespace fb
