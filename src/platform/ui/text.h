#pragma once
// A text label drawn inside its rectangle with DejaVu Sans (regular or bold) or the display face. `fontSize` is in
// reference pixels, so text scales with its canvas. Text neither wraps nor clips unless asked:
// a label wider than its rectangle overflows it evenly according to the alignment.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_painter.h"

namespace fb {

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 48;
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  bool bold = false;
  // Drawn in the display face (League Spartan), for titles, banners and figures.
  bool display = false;
  bool wrap = false;
  // Keeps its designed size with a larger text-size option: for labels packed beside others in
  // rectangles that overlap (a value and its unit), where growing would run into the neighbour.
  bool keepsSize = false;

  void Draw(UiPainter& painter, const UiDrawArgs& args) override;
};

}  // namespace fb
