/*
 * Pixels are computed on the CPU: each generator hands a function of u and v to Paint, which
 * samples it for every texel and packs the result into bytes, and FromRgba wraps those bytes in a
 * shared Texture. Smooth supplies the soft edges. The ice generator builds on Noise and
 * CrackDistance, which both draw repeatable values from Hash on wrapped cells, so its borders meet
 * when the texture repeats. A texture keeps its id for life, while SetPixels raises its version.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>

#include <glm/glm.hpp>

#include "platform/core/background_task.h"
#include "platform/core/log.h"

namespace fb {

namespace {

// Atomic, so textures constructed on different threads still get distinct ids.
std::atomic<uint64_t> g_nextTextureId{1};

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps
// out-of-range colours from overflowing the byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Eases from 0 at e0 to 1 at e1 with zero slope at both ends; 0.25 of the way gives 0.0625 * 2.5 =
// 0.156. The edges must differ, or the division is by zero.
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Fills a w×h texture from f(u, v) -> rgba, sampling texel centres (v up). Every texel depends
// on its own coordinates alone, so a large texture is painted in bands on a few threads; the
// pixels are the same however it is split.
template <class F>
std::vector<uint8_t> Paint(int w, int h, F&& f) {
  // Sized in full up front, so the bands write to disjoint rows and need no lock. On a split
  // texture f runs on several threads at once and must not change shared state.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  auto rows = [&](int from, int to) {
    for (int y = from; y < to; ++y)
      for (int x = 0; x < w; ++x) {
        glm::vec4 c = f((x + 0.5f) / w, (y + 0.5f) / h);
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
      }
  };
  [[maybe_unused]] constexpr int BANDS = 4;
  constexpr int MIN_TEXELS_TO_SPLIT = 128 * 128;
  // The web build has no threads: one band.
  if (w * h < MIN_TEXELS_TO_SPLIT || !HAS_THREADS) {
    rows(0, h);
    return px;
  }
#ifndef __EMSCRIPTEN__
  std::array<std::thread, BANDS - 1> helpers;
  // Multiplying before dividing makes neighbouring bands share a boundary whatever the remainder:
  // 130 rows split at 0, 32, 65, 97 and 130. The calling thread paints the first band itself.
  for (int b = 1; b < BANDS; ++b) helpers[b - 1] = std::thread(rows, h * b / BANDS, h * (b + 1) / BANDS);
  rows(0, h / BANDS);
  // The helpers write into px and call f through references, so they must end before px is
  // returned.
  for (std::thread& t : helpers) t.join();
#endif
  return px;
}

// Small integer hash for value noise; the same seed always gives the same ice.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps 24 bits, which a float holds exactly, so the result spans 0 to 1 with both ends
  // included.
  return (h & 0xffffff) / 16777215.0f;
}

// Tileable value noise with `cells` cells across the texture.
float Noise(float u, float v, int cells, uint32_t seed) {
  float x = u * cells, y = v * cells;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // Wraps the lattice so the last cell blends back into the first: with 4 cells, 4 becomes 0 and
  // -1 becomes 3. The second remainder is needed because % keeps the sign of a negative index.
  auto at = [&](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return a + (b - a) * fy;
}

// Distance to the nearest cell edge of a tileable Voronoi pattern: small near cracks.
float CrackDistance(float u, float v, int cells, uint32_t seed) {
  float x = u * cells, y = v * cells;
  int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  float d1 = 1e9f, d2 = 1e9f;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int gx = cx + i, gy = cy + j;
      int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
      // The offset comes from the wrapped cell but the position from the unwrapped one, so a point
      // across the border lies where its repeated copy would.
      float px = gx + Hash(wx, wy, seed), py = gy + Hash(wx, wy, seed + 101);
      float d = std::hypot(px - x, py - y);
      if (d < d1) {
        d2 = d1;
        d1 = d;
      } else if (d < d2) {
        d2 = d;
      }
    }
  // The two nearest points are equally far on a cell edge, so the difference is 0 there and grows
  // away from it. Dividing by cells turns cell units into texture units, so a crack's width
  // threshold doesn't depend on the cell count.
  return (d2 - d1) / cells;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, TextureWrap wrap)
    : width_(width), height_(height), wrap_(wrap), pixels_(std::move(rgba)), id_(g_nextTextureId++) {
  FB_ASSERT(width > 0 && height > 0, "a texture needs a positive size");
  // Checks pixels_ because rgba has already been moved from.
  FB_ASSERT(pixels_.size() == static_cast<size_t>(width) * height * 4, "texture pixels must be width*height*4 bytes");
}

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, std::vector<uint8_t> rgba, TextureWrap wrap) {
  return std::make_shared<Texture>(width, height, std::move(rgba), wrap);
}

// The size may change, but the id and wrap mode stay. Both checks come before any member is
// touched.
void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  FB_ASSERT(width > 0 && height > 0, "a texture needs a positive size");
  FB_ASSERT(rgba.size() == static_cast<size_t>(width) * height * 4, "texture pixels must be width*height*4 bytes");
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
}

std::shared_ptr<Texture> Texture::White() { return FromRgba(1, 1, {255, 255, 255, 255}); }

std::shared_ptr<Texture> Texture::SlashTrail(int width, int height) {
  return FromRgba(width, height, Paint(width, height, [](float u, float v) {
    float across = std::abs(v - 0.5f) * 2;           // 0 on the middle line, 1 at the edges
    float core = std::exp(-across * across * 6.0f);   // soft band
    float hot = std::exp(-across * across * 40.0f);   // bright centre line
    // Rises from clear at the left to full at u 0.85, then drops to half over the last 3 % so the
    // right end isn't cut off hard.
    float along = Smooth(0.0f, 0.85f, u) * (1 - Smooth(0.97f, 1.0f, u) * 0.5f);
    float a = std::clamp(core * along, 0.0f, 1.0f);
    float w = 0.75f + 0.25f * hot;
    return glm::vec4(w, w, 1.0f, a);
  }));
}

std::shared_ptr<Texture> Texture::Ribbon(int width, int height) {
  return FromRgba(width, height, Paint(width, height, [](float, float v) {
    const float across = std::abs(v - 0.5f) * 2;
    const float a = (1 - Smooth(0.35f, 1.0f, across)) * (0.55f + 0.45f * std::exp(-across * across * 12.0f));
    return glm::vec4(1, 1, 1, std::clamp(a, 0.0f, 1.0f));
  }));
}

std::shared_ptr<Texture> Texture::Arrow(int size) {
  return FromRgba(size, size, Paint(size, size, [size](float u, float v) {
    float x = u - 0.5f, y = v;
    float soft = 1.5f / size;
    // Head: a triangle from y 0.5 to the tip at 0.95.
    float head = 0;
    if (y >= 0.5f - soft && y <= 0.95f + soft) {
      // Half the head's width: 0.42 at its base (y 0.5), narrowing to 0 at the tip (y 0.95). The
      // shaft runs on to 0.52, overlapping the base so no gap shows.
      float halfWidth = (0.95f - y) * (0.42f / 0.45f);
      head = Smooth(-soft, soft, halfWidth - std::abs(x)) * Smooth(0.5f - soft, 0.5f + soft, y) *
             (1 - Smooth(0.95f - soft, 0.95f + soft, y));
    }
    // Shaft: a bar from 0.08 to the head.
    float shaft = Smooth(-soft, soft, 0.12f - std::abs(x)) * Smooth(0.08f - soft, 0.08f + soft, y) *
                  (1 - Smooth(0.52f - soft, 0.52f + soft, y));
    return glm::vec4(1, 1, 1, std::max(head, shaft));
  }));
}

std::shared_ptr<Texture> Texture::SoftShadow(int size) {
  return FromRgba(size, size, Paint(size, size, [](float u, float v) {
    float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
    float a = 1 - Smooth(0.2f, 1.0f, r);
    // Squaring steepens the falloff: halfway down the ramp, at r 0.6, a is 0.5 and alpha 0.2,
    // against 0.8 in the centre.
    return glm::vec4(0, 0, 0, a * a * 0.8f);
  }));
}

std::shared_ptr<Texture> Texture::Mark(int sides, bool hollow, int size) {
  constexpr float PI = 3.14159265f, RADIUS = 0.78f, BAND = 0.2f, RIM = 0.1f;
  // Signed distance to the shape's edge, in units of the texture's half width (negative
  // inside); a polygon's distance to its nearest side, one corner pointing up (+v).
  auto distance = [&](float x, float y) {
    const float r = std::hypot(x, y);
    float d = r - RADIUS;
    if (sides >= 3) {
      const float sector = 2 * PI / sides, a = std::atan2(x, y);
      // Rounds the angle to the nearest multiple of a sector and measures the point along that
      // direction, then subtracts the distance from centre to side; for 4 sides that is 0.78 *
      // 0.707 = 0.55. Fewer than 3 sides keep the circle's distance.
      d = std::cos(std::floor(0.5f + a / sector) * sector - a) * r - RADIUS * std::cos(PI / sides);
    }
    // Hollow keeps only the band from d -0.2 to 0, just inside the outline: d -0.1 gives -0.1,
    // while both 0 and -0.2 give 0.
    return hollow ? std::fabs(d + BAND / 2) - BAND / 2 : d;
  };
  const float soft = 2.5f / size;
  return FromRgba(size, size, Paint(size, size, [&](float u, float v) {
    const float d = distance(u * 2 - 1, v * 2 - 1);
    const float alpha = 1 - Smooth(-soft, soft, d);
    const float light = Smooth(-soft, soft, -(d + RIM));
    return glm::vec4(light, light, light, alpha);
  }));
}

std::shared_ptr<Texture> Texture::ParticleDot(int size) {
  return FromRgba(size, size, Paint(size, size, [](float u, float v) {
    float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
    float a = 1 - Smooth(0.35f, 1.0f, r);
    return glm::vec4(1, 1, 1, a);
  }));
}

std::shared_ptr<Texture> Texture::IcePattern(int size, uint32_t seed) {
  auto px = Paint(size, size, [seed](float u, float v) {
    // The weights add up to 1, so n stays within 0 to 1. Each layer gets its own seed so their
    // patterns don't line up.
    float n = 0.55f * Noise(u, v, 4, seed) + 0.3f * Noise(u, v, 12, seed + 1) + 0.15f * Noise(u, v, 32, seed + 2);
    float crack = 1 - Smooth(0.0f, 0.012f, CrackDistance(u, v, 5, seed + 3));
    float fine = 1 - Smooth(0.0f, 0.006f, CrackDistance(u, v, 11, seed + 4));
    float light = 0.86f + 0.1f * n + 0.09f * crack + 0.04f * fine;
    return glm::vec4(light * 0.9f, light * 0.96f, std::min(1.0f, light * 1.05f), 1.0f);
  });
  return FromRgba(size, size, std::move(px), TextureWrap::Repeat);
}

}  // namespace fb
