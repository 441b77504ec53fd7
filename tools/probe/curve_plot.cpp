/*
 * Draws the win-rate curves by hand into an RGBA buffer, text included. Every mark goes through
 * one canvas that clips at the edges and is emptied when the finished picture is taken from it.
 * Two small mappings turn a level's position and a share into pixels, and the drawing order is the
 * layering: challenge ground, grid and labels, ticks, axes, then the legend and curve of one
 * player after another, so later players lie over earlier ones.
 */
#include "probe/curve_plot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace fb::probe {

namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr int W = 1200, H = 600;
constexpr int LEFT = 70, RIGHT = 20, TOP = 60, BOTTOM = 50;
constexpr Rgb BACK{250, 250, 252}, GRID{220, 222, 228}, AXIS{90, 90, 100}, CHALLENGES{238, 232, 246}, INK{40, 40, 50};

// Glyphs of 5 by 7 pixels, a row a byte (the low five bits, the leftmost pixel highest), for
// the few characters the picture writes.
struct Glyph {
  char c;
  uint8_t rows[7];
};
// A character missing here is drawn as a blank of the same width, which is how the spaces in the
// legend work. A new label or legend name needs a glyph for each of its letters, and there are no
// small letters.
constexpr Glyph GLYPHS[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},    {'2', {14, 17, 1, 2, 4, 8, 31}},
    {'3', {31, 2, 4, 2, 1, 17, 14}},     {'4', {2, 6, 10, 18, 31, 2, 2}},   {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},     {'8', {14, 17, 17, 14, 17, 17, 14}},
    {'9', {14, 17, 17, 15, 1, 2, 12}},   {'%', {24, 25, 2, 4, 8, 19, 3}},   {'-', {0, 0, 0, 14, 0, 0, 0}},
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {28, 18, 17, 17, 17, 18, 28}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},
    {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'Y', {17, 17, 10, 4, 4, 4, 4}},
};

class Canvas {
 public:
  Canvas() : pic_{W, H, std::vector<uint8_t>(static_cast<size_t>(W) * H * 4, 255)} { Fill(0, 0, W, H, BACK); }
  // Points outside the picture are dropped here, so the callers need no clipping of their own.
  void Dot(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    uint8_t* p = &pic_.rgba[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
  }
  // The right and bottom edges are excluded: Fill(x, y, x + 1, y + 1, c) sets one pixel, and an x1
  // at or below x0 draws nothing.
  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Dot(x, y, c);
  }
  // A line `thick` pixels wide, by small squares along it.
  void Line(float x0, float y0, float x1, float y1, Rgb c, int thick) {
    // One step more than the longer side in pixels, so neighbouring squares are never over a pixel
    // apart and leave no gaps. The extra one also keeps the division below from zero when both
    // ends coincide.
    const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t)), y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
      // With a thickness of 3 the square runs from x - 1 up to but not including x + 2, centred on
      // the point.
      Fill(x - thick / 2, y - thick / 2, x - thick / 2 + thick, y - thick / 2 + thick, c);
    }
  }
  // Text `scale` pixels a glyph pixel, its top-left corner at (x, y); returns its width.
  int Text(int x, int y, const std::string& s, Rgb c, int scale = 2) {
    int at = x;
    for (char ch : s) {
      for (const Glyph& g : GLYPHS)
        if (g.c == ch)
          for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
              if (g.rows[row] & (16 >> col)) Fill(at + col * scale, y + row * scale, at + (col + 1) * scale, y + (row + 1) * scale, c);
      // Five pixels of glyph and one of space. At the default scale of 2 that is 12 pixels a
      // character, the figure CurvePlot uses to place its labels.
      at += 6 * scale;
    }
    return at - x;
  }
  // Moves the pixels out, so nothing may be drawn on the canvas afterwards.
  Picture Take() { return std::move(pic_); }

 private:
  Picture pic_;
};

}  // namespace

Picture CurvePlot(const std::vector<LevelPlay>& levels) {
  Canvas c;
  const int n = std::max<int>(1, static_cast<int>(levels.size()));
  const float plotW = static_cast<float>(W - LEFT - RIGHT), plotH = static_cast<float>(H - TOP - BOTTOM);
  // The middle of the level's slot. With 76 levels a slot is 1110 / 76, about 14.6 pixels, and the
  // first level lies at about 77.
  auto X = [&](int i) { return static_cast<float>(LEFT) + plotW * (static_cast<float>(i) + 0.5f) / static_cast<float>(n); };
  // Pixel rows grow downwards, so the share is turned over: 1 lies at 60, 0.6 at 256 and 0 at 550.
  auto Y = [&](float share) { return static_cast<float>(TOP) + plotH * (1.0f - share); };
  // Each challenge shades its whole slot. The extra pixel on the right closes the seams that
  // rounding down could leave between neighbours.
  for (int i = 0; i < n; ++i)
    if (levels[static_cast<size_t>(i)].challenge)
      c.Fill(static_cast<int>(X(i) - plotW / static_cast<float>(n) / 2), TOP,
             static_cast<int>(X(i) + plotW / static_cast<float>(n) / 2) + 1, H - BOTTOM, CHALLENGES);
  for (int p = 0; p <= 100; p += 20) {
    const int y = static_cast<int>(Y(static_cast<float>(p) / 100.0f));
    c.Fill(LEFT, y, W - RIGHT, y + 1, GRID);
    const std::string label = std::to_string(p) + "%";
    // Set right-aligned against the axis: "100%" is 48 pixels wide and starts at 10. Seven pixels
    // up is half the height of a glyph, which centres the text on its grid line.
    c.Text(LEFT - 12 - 12 * static_cast<int>(label.size()), y - 7, label, AXIS);
  }
  for (int i = 0; i < n; ++i) {
    const LevelPlay& l = levels[static_cast<size_t>(i)];
    const int number = l.level + 1;
    // Gives 1, 10, 20 and so on up to 60 for the numbered levels, and C1 and C16 for the
    // challenges.
    const bool tick = !l.challenge ? (number == 1 || number % 10 == 0) : (number == 61 || number == 76);
    if (!tick) continue;
    const int x = static_cast<int>(X(i));
    c.Fill(x, H - BOTTOM, x + 1, H - BOTTOM + 6, AXIS);
    const std::string label = l.challenge ? "C" + std::to_string(number - 60) : std::to_string(number);
    const int width = 12 * static_cast<int>(label.size());
    // The last level's number ends at its tick and the first challenge's begins at its own.
    const int at = number == 60 ? x - width : number == 61 ? x + 4 : x - width / 2;
    c.Text(at, H - BOTTOM + 12, label, AXIS);
  }
  c.Fill(LEFT, TOP, LEFT + 1, H - BOTTOM, AXIS);
  c.Fill(LEFT, H - BOTTOM, W - RIGHT, H - BOTTOM + 1, AXIS);
  const struct {
    PlayStyle style;
    Rgb colour;
    const char* name;
  } lines[] = {{PlayStyle::Aimed, {60, 160, 80}, "AIMED BY THE GAME"},
               {PlayStyle::ScreenAimed, {40, 90, 200}, "AIMED BY THE SCREEN"},
               {PlayStyle::OneTrick, {235, 140, 30}, "ONE-TRICK"},
               {PlayStyle::BlindRandom, {205, 50, 50}, "RANDOM"}};
  int legendX = LEFT;
  for (const auto& line : lines) {
    c.Fill(legendX, 22, legendX + 24, 30, line.colour);
    // The colour swatch takes 24 pixels and the name starts at 32. Adding the width Text returns
    // puts the next entry clear of this one.
    legendX += 34 + c.Text(legendX + 32, 19, line.name, INK) + 24;
    int last = -1;
    float lastY = 0;
    for (int i = 0; i < n; ++i) {
      const float share = levels[static_cast<size_t>(i)].Share(line.style);
      // A level without rounds has a share of -1 and adds no point, so the line runs straight from
      // the last level that had rounds to the next.
      if (share < 0) continue;
      if (last >= 0) c.Line(X(last), lastY, X(i), Y(share), line.colour, 3);
      last = i, lastY = Y(share);
    }
  }
  return c.Take();
}

}  // namespace fb::probe
