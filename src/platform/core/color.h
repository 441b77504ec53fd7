/*
 * A plain colour value with named constants, hex conversion and per-channel blending; channels are
 * stored as given, without clamping.
 */
#pragma once
// Colours as four floats (red, green, blue, alpha) in 0..1, linear as authored.
#include <glm/glm.hpp>

namespace fb {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  glm::vec4 Vec4() const { return {r, g, b, a}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB.
  static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    // Hex(0xFF8000) yields r = 255/255 = 1, g = 128/255, about 0.502, and b = 0.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
  friend bool operator==(const Color&, const Color&) = default;
};

// Alpha is blended too, and t is not clamped: t = 1.5 extrapolates past b.
inline Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace fb
