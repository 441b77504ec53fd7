// The menus' picture painter: filled shapes cover their insides, leave the outside clear and
// blend over what is there.
#include <gtest/gtest.h>

#include <functional>

#include "screens/picture_painter.h"
#include "platform/render/texture.h"

namespace fb {
namespace {

// Alpha (0-255) of the pixel whose centre is nearest `p` (y up from the bottom row).
int AlphaAt(const Texture& t, glm::vec2 p) {
  const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  return t.Pixels()[(static_cast<size_t>(y) * t.Width() + x) * 4 + 3];
}

TEST(PicturePainter, ShapesCoverTheirInsideOnly) {
  const struct {
    const char* name;
    std::function<void(PicturePainter&)> paint;
    glm::vec2 inside, outside;
  } cases[] = {
      {"disc", [](PicturePainter& p) { p.Disc({32, 32}, 10, Color::White()); }, {32, 32}, {32, 45}},
      {"ring", [](PicturePainter& p) { p.Ring({32, 32}, 12, 4, Color::White()); }, {44, 32}, {32, 32}},
      {"ellipse", [](PicturePainter& p) { p.Ellipse({32, 32}, {20, 6}, Color::White()); }, {48, 32}, {32, 42}},
      {"capsule", [](PicturePainter& p) { p.Capsule({10, 10}, {50, 50}, 4, Color::White()); }, {30, 30}, {30, 45}},
      {"box", [](PicturePainter& p) { p.Box({32, 32}, {10, 5}, 2, Color::White()); }, {40, 34}, {32, 40}},
      // Either winding fills the same triangle.
      {"counter-clockwise",
       [](PicturePainter& p) { p.Polygon({{10, 10}, {54, 10}, {32, 54}}, Color::White()); }, {32, 20}, {12, 50}},
      {"clockwise", [](PicturePainter& p) { p.Polygon({{10, 10}, {32, 54}, {54, 10}}, Color::White()); }, {32, 20},
       {12, 50}},
  };
  for (const auto& c : cases) {
    PicturePainter p(64, 64);
    c.paint(p);
    auto t = p.ToTexture();
    EXPECT_EQ(AlphaAt(*t, c.inside), 255) << c.name;
    EXPECT_EQ(AlphaAt(*t, c.outside), 0) << c.name;
  }
}

TEST(PicturePainter, EdgesAreSoftAndPaintBlendsOver) {
  PicturePainter p(64, 64);
  p.Box({32, 32}, {16, 16}, 0, Color(1, 0, 0, 1));
  p.Disc({32, 32}, 8, Color(0, 0, 1, 0.5f));
  p.Disc({10.5f, 10.5f}, 5.0f, Color::White());
  auto t = p.ToTexture();
  const uint8_t* mid = &t->Pixels()[(32 * 64 + 32) * 4];
  EXPECT_EQ(mid[3], 255);  // half-clear paint over opaque stays opaque
  EXPECT_NEAR(mid[0], 128, 1);
  EXPECT_NEAR(mid[2], 128, 1);
  // A pixel centre on the rim is half covered.
  EXPECT_NEAR(AlphaAt(*t, {15, 10}), 128, 2);
}

}  // namespace
}  // namespace fb
