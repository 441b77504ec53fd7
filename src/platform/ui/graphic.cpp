/*
 * Turns images and labels into painter calls for one screen rectangle. Both Draw methods get their
 * final colour from DrawColor and return early when nothing would show. An image then trims its
 * rectangle and texture area to its fill, while a label works out its pixel size and may grow it
 * for a larger text setting.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_painter.h"

namespace fb {

namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = color;
  // Alpha is multiplied like the other channels: a white graphic with a tint alpha of 0.5 in a
  // group at 0.5 ends at 0.25.
  if (const auto* s = GetEntity().GetComponent<Selectable>()) {
    c = Mul(c, s->CurrentTint());
    if (const auto* t = dynamic_cast<const Toggle*>(s)) c = Mul(c, t->StateColor());
  }
  c.a *= groupAlpha;
  return c;
}

void Image::Draw(UiPainter& painter, const UiDrawArgs& args) {
  const Color c = DrawColor(args.alpha);
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (c.a <= 0 || fill <= 0) return;
  UiRect r = args.rect;
  glm::vec4 uv = uvRect;
  // Rectangle and uv width shrink together, so the texture is cropped, not squeezed: at 0.25 a
  // 200-pixel bar keeps its left 50 pixels and the left quarter of the uv width.
  if (fill < 1) {
    r.max.x = r.min.x + r.Width() * fill;
    uv.z *= fill;
  }
  const float radius = cornerRadius * std::min(args.scale.x, args.scale.y);
  if (texture || glTexture)
    painter.DrawTexture(r, texture ? painter.TextureName(texture) : glTexture, uv, c, radius);
  else
    painter.FillRect(r, c, radius);
}

void Image::SetSprite(const Sprite& sprite) {
  texture = sprite.texture;
  uvRect = sprite.uvRect;
}

void Text::Draw(UiPainter& painter, const UiDrawArgs& args) {
  const Color c = DrawColor(args.alpha);
  if (c.a <= 0 || text.empty() || fontSize <= 0) return;
  TextStyle style;
  style.pixelSize = fontSize * args.scale.y;
  style.fontSize = fontSize * args.restScale;
  style.bold = bold;
  style.display = display;
  style.align = align;
  style.valign = valign;
  style.wrap = wrap;
  if (args.textScale > 1 && !wrap && !keepsSize) {
    // A larger text size: what the block the label sits in has not grown already, as far as
    // the label's rectangle holds the text (never smaller than designed).
    const float blockScale = args.restScale > 0 ? args.scale.y / args.restScale : 1;
    // With textScale 1.5 and a block already grown by 1.2, the label grows by the remaining 1.25;
    // a block grown by 2 leaves it at 1.
    const float grow = blockScale >= 1 ? std::max(1.0f, args.textScale / blockScale) : args.textScale;
    const float base = style.pixelSize;
    style.pixelSize = base * grow;
    const glm::vec2 m = painter.MeasureText(text, style, 0);
    float fit = 1;
    // Measured at the grown size: a 20-pixel label grown to 30 that measures 300 wide in a
    // 240-wide rectangle gets fit 0.8 and is drawn at 24.
    if (m.x > args.rect.Width() && m.x > 0) fit = args.rect.Width() / m.x;
    if (m.y > args.rect.Height() && m.y > 0) fit = std::min(fit, args.rect.Height() / m.y);
    style.pixelSize = std::max(base, style.pixelSize * fit);
  }
  painter.DrawText(args.rect, text, style, c);
}

}  // namespace fb
