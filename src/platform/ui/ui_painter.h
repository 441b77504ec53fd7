#pragma once
// What UI elements draw with: filled and rounded rectangles, textures, circles and text on the
// screen, in drawable pixels with y up from the bottom-left. Built by the UI module for each
// frame's draw pass over Dear ImGui's background draw list; colours are multiplied by nothing
// further, so callers pass their final colour (alpha included).
#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/ui/ui_rect.h"

struct ImDrawList;

namespace fb {

class FontCache;
class GuiHost;
class Texture;

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
  float pixelSize = 32;
  // The size of font the glyphs come from, scaled to pixelSize (0: pixelSize). A text whose
  // panel is scaling keeps one font for the whole animation instead of asking for new ones.
  float fontSize = 0;
  bool bold = false;
  bool display = false;  // the display face of titles and figures
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  bool wrap = false;
};

class UiPainter {
 public:
  UiPainter(ImDrawList* list, FontCache& fonts, float screenHeight, GuiHost* host = nullptr);

  // `radius` in pixels rounds every corner (clamped to half the shorter side).
  void FillRect(const UiRect& r, Color c, float radius = 0);
  void StrokeRect(const UiRect& r, Color c, float radius, float thickness);
  // `uv` is (u, v, width, height) with v up; `texture` is a GL name (0 draws nothing).
  void DrawTexture(const UiRect& r, uint32_t texture, glm::vec4 uv, Color c, float radius = 0);
  // The GL name of a renderer texture, uploaded (again) if needed; 0 when nothing is drawn.
  uint32_t TextureName(const std::shared_ptr<Texture>& texture);
  void FillCircle(glm::vec2 center, float radius, Color c);
  // Lays `text` out inside `box`: lines break at '\n' and, when wrapping, at the box width.
  void DrawText(const UiRect& box, std::string_view text, const TextStyle& style, Color c);
  // Width and height the text would take (same line rules).
  glm::vec2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) const;

 private:
  ImDrawList* list_;
  FontCache& fonts_;
  float screenHeight_;
  GuiHost* host_;
};

}  // namespace fb
