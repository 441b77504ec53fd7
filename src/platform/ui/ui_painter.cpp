/*
 * Draws rectangles, textures, circles and text by appending to one ImGui draw list, so later calls
 * land over earlier ones. Callers give y-up pixels, and each drawing call flips them with the
 * screen height just before handing them to ImGui. Measuring and drawing text both go through
 * ForEachLine with the same font lookup, which keeps their line breaks and widths in agreement.
 * The painter holds no state that changes between calls.
 */
#include "platform/ui/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

#include <imgui.h>

#include "platform/ui/font_cache.h"
#include "platform/ui/gui_host.h"

namespace fb {

namespace {
ImU32 ToU32(Color c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
             std::clamp(c.a, 0.0f, 1.0f)));
}

// A 100x20 rectangle asked for radius 16 gets 10. A negative radius becomes 0, meaning square
// corners.
float ClampRadius(const UiRect& r, float radius) {
  return std::max(0.0f, std::min(radius, 0.5f * std::min(std::fabs(r.Width()), std::fabs(r.Height()))));
}

// Calls fn(begin, end) for each laid-out line: breaks at '\n' and, when wrapWidth > 0, where
// the font's word wrapping says.
template <class Fn>
void ForEachLine(const ImFont* font, float px, std::string_view text, float wrapWidth, Fn&& fn) {
  const char* p = text.data();
  const char* end = p + text.size();
  // CalcWordWrapPositionA takes a scale, not a pixel size: a font of size 32 drawn at 48 gives
  // 1.5.
  const float scale = px / font->FontSize;
  // The test includes end so that empty text gives one empty line and "a\n" gives two, "a" and an
  // empty one.
  while (p <= end) {
    const char* nl = p;
    while (nl < end && *nl != '\n') ++nl;
    const char* s = p;
    if (wrapWidth > 0) {
      while (s < nl) {
        const char* brk = font->CalcWordWrapPositionA(scale, s, nl, wrapWidth);
        if (brk <= s) {  // a glyph wider than the box still takes a line of its own
          // Steps over UTF-8 continuation bytes so a multi-byte character is never split. Moving
          // at least one byte also guarantees the loop ends.
          brk = s + 1;
          while (brk < nl && (static_cast<unsigned char>(*brk) & 0xC0) == 0x80) ++brk;
        }
        // Trailing spaces are left out of the line, or they would shift centred and right-aligned
        // text.
        const char* lineEnd = brk;
        while (lineEnd > s && lineEnd[-1] == ' ') --lineEnd;
        fn(s, lineEnd);
        s = brk;
        while (s < nl && *s == ' ') ++s;
      }
      if (nl == p) fn(p, p);  // an empty line keeps its height
    } else {
      fn(p, nl);
    }
    if (nl >= end) break;
    p = nl + 1;
  }
}
}  // namespace

UiPainter::UiPainter(ImDrawList* list, FontCache& fonts, float screenHeight, GuiHost* host)
    : list_(list), fonts_(fonts), screenHeight_(screenHeight), host_(host) {}

uint32_t UiPainter::TextureName(const std::shared_ptr<Texture>& texture) {
  return host_ && texture ? host_->TextureName(texture) : 0;
}

void UiPainter::FillRect(const UiRect& r, Color c, float radius) {
  if (c.a <= 0) return;
  // The top edge comes from max.y: on a screen 1080 high, y 100..300 becomes 780..980.
  list_->AddRectFilled(ImVec2(r.min.x, screenHeight_ - r.max.y), ImVec2(r.max.x, screenHeight_ - r.min.y), ToU32(c),
                       ClampRadius(r, radius));
}

void UiPainter::StrokeRect(const UiRect& r, Color c, float radius, float thickness) {
  if (c.a <= 0 || thickness <= 0) return;
  list_->AddRect(ImVec2(r.min.x, screenHeight_ - r.max.y), ImVec2(r.max.x, screenHeight_ - r.min.y), ToU32(c),
                 ClampRadius(r, radius), 0, thickness);
}

void UiPainter::DrawTexture(const UiRect& r, uint32_t texture, glm::vec4 uv, Color c, float radius) {
  if (c.a <= 0 || texture == 0) return;
  const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
  const ImVec2 a(r.min.x, screenHeight_ - r.max.y), b(r.max.x, screenHeight_ - r.min.y);
  const float rr = ClampRadius(r, radius);
  // v runs up, ImGui's rows run down: the top-left corner takes the top of the uv rectangle.
  const ImVec2 uvA(uv.x, uv.y + uv.w), uvB(uv.x + uv.z, uv.y);
  if (rr > 0)
    list_->AddImageRounded(id, a, b, uvA, uvB, ToU32(c), rr);
  else
    list_->AddImage(id, a, b, uvA, uvB, ToU32(c));
}

void UiPainter::FillCircle(glm::vec2 center, float radius, Color c) {
  if (c.a <= 0 || radius <= 0) return;
  // Zero segments lets ImGui pick the count from the radius.
  list_->AddCircleFilled(ImVec2(center.x, screenHeight_ - center.y), radius, ToU32(c), 0);
}

glm::vec2 UiPainter::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) const {
  ImFont* font = fonts_.Get(style.fontSize > 0 ? style.fontSize : style.pixelSize, style.bold, style.display);
  if (!font || style.pixelSize <= 0) return {0, 0};
  glm::vec2 size{0, 0};
  ForEachLine(font, style.pixelSize, text, style.wrap ? wrapWidth : 0, [&](const char* b, const char* e) {
    size.x = std::max(size.x, font->CalcTextSizeA(style.pixelSize, FLT_MAX, 0, b, e).x);
    // Height counts lines, not glyphs, so empty text still measures one line high.
    size.y += style.pixelSize;
  });
  return size;
}

void UiPainter::DrawText(const UiRect& box, std::string_view text, const TextStyle& style, Color c) {
  // Without a screen to draw on (headless) text needs no fonts; layout never measures it.
  if (host_ && !host_->Drawing()) return;
  fonts_.NoteText(text);
  // Looked up before the alpha check, so fully transparent text still requests its font.
  ImFont* font = fonts_.Get(style.fontSize > 0 ? style.fontSize : style.pixelSize, style.bold, style.display);
  if (!font || c.a <= 0 || style.pixelSize <= 0 || text.empty()) return;
  const float px = style.pixelSize;
  // Kept at 1 or more because ForEachLine reads 0 as no wrapping.
  const float wrapWidth = style.wrap ? std::max(1.0f, box.Width()) : 0;
  int lines = 0;
  // A first pass counts the lines, since middle and bottom alignment need the total height before
  // anything is drawn.
  ForEachLine(font, px, text, wrapWidth, [&](const char*, const char*) { ++lines; });
  const float total = lines * px;
  // ImGui's y runs down from the top of the screen.
  const float boxTop = screenHeight_ - box.max.y, boxBottom = screenHeight_ - box.min.y;
  float y = boxTop;
  // With a box from 100 to 200 and two lines of 20, the text starts at 130. Text taller than the
  // box spills out equally above and below.
  if (style.valign == TextVAlign::Middle) y = 0.5f * (boxTop + boxBottom) - 0.5f * total;
  if (style.valign == TextVAlign::Bottom) y = boxBottom - total;
  const ImU32 col = ToU32(c);
  ForEachLine(font, px, text, wrapWidth, [&](const char* b, const char* e) {
    const float w = font->CalcTextSizeA(px, FLT_MAX, 0, b, e).x;
    float x = box.min.x;
    if (style.align == TextAlign::Center) x = box.Center().x - 0.5f * w;
    if (style.align == TextAlign::Right) x = box.max.x - w;
    // Only the drawn position is rounded; y keeps its fraction, so rounding errors don't build up
    // over many lines.
    if (e > b) list_->AddText(font, px, ImVec2(std::round(x), std::round(y)), col, b, e);
    y += px;
  });
}

}  // namespace fb
