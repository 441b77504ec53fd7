#include "platform/window/window_icon.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/log.h"

namespace fb {

namespace {

// Distance from p to the segment a-b.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + t * ab));
}

// Coverage of a shape whose signed distance (negative inside) is d, one pixel wide edge.
float Cover(float d, float pixel) { return std::clamp(0.5f - d / pixel, 0.0f, 1.0f); }

void Over(glm::vec4& dst, glm::vec3 colour, float a) {
  const float outA = a + dst.a * (1 - a);
  if (outA <= 0) return;
  const glm::vec3 rgb = (colour * a + glm::vec3(dst) * dst.a * (1 - a)) / outA;
  dst = glm::vec4(rgb, outA);
}

}  // namespace

std::vector<uint8_t> DrawGameIcon(int size) {
  FB_ASSERT(size >= 8, "an icon needs at least 8x8 pixels");
  std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const float px = 1.0f / static_cast<float>(size);  // one pixel in the icon's 0..1 units
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Pixel centre, y up.
      const glm::vec2 p{(static_cast<float>(x) + 0.5f) * px, 1 - (static_cast<float>(y) + 0.5f) * px};
      glm::vec4 c{0};
      // Rounded square.
      const glm::vec2 q = glm::abs(p - 0.5f) - glm::vec2(0.5f - 0.16f - px);
      const float box = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - 0.16f;
      Over(c, glm::mix(glm::vec3(0.05f, 0.09f, 0.22f), glm::vec3(0.12f, 0.25f, 0.45f), p.y), Cover(box, px));
      // Ice disc, a little low.
      Over(c, {0.72f, 0.9f, 0.98f}, Cover(glm::length(p - glm::vec2(0.5f, 0.44f)) - 0.3f, px) * Cover(box, px));
      // The blade, bottom-left to top-right, with a gold guard and grip.
      const glm::vec2 hilt{0.3f, 0.3f}, tip{0.82f, 0.82f};
      Over(c, {0.1f, 0.14f, 0.25f}, Cover(SegmentDistance(p, hilt, tip) - 0.07f, px) * Cover(box, px));
      Over(c, {0.95f, 0.97f, 1.0f}, Cover(SegmentDistance(p, hilt, tip) - 0.045f, px));
      Over(c, {0.95f, 0.76f, 0.31f}, Cover(SegmentDistance(p, {0.22f, 0.38f}, {0.38f, 0.22f}) - 0.04f, px));
      Over(c, {0.55f, 0.36f, 0.16f}, Cover(SegmentDistance(p, {0.14f, 0.14f}, {0.27f, 0.27f}) - 0.035f, px));
      uint8_t* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
    }
  return out;
}

}  // namespace fb
