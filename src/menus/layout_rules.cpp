#include "menus/layout_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"

namespace fb::layout {

HeaderSlots Header(const LayoutFrame& f) {
  HeaderSlots h;
  const float top = f.size.y - MARGIN;
  const float mid = f.size.y - HEADER_HEIGHT / 2;
  h.corner = UiRect::FromPosSize({f.size.x - MARGIN - CORNER_BUTTON, top - CORNER_BUTTON}, glm::vec2(CORNER_BUTTON));
  h.wallet = UiRect::FromPosSize({h.corner.min.x - MARGIN - WALLET_SIZE.x, mid - WALLET_SIZE.y / 2 + 10}, WALLET_SIZE);
  h.title = {{2 * MARGIN, mid - 75}, {h.wallet.min.x - MARGIN, mid + 75}};
  return h;
}

float FitScale(glm::vec2 content, glm::vec2 room, float most) {
  if (content.x <= 0 || content.y <= 0) return most;
  if (room.x <= 0 || room.y <= 0) return 0;
  return std::min({most, room.x / content.x, room.y / content.y});
}

bool IsEmpty(const UiRect& r) { return r.max.x <= r.min.x || r.max.y <= r.min.y; }

bool Overlaps(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

UiRect Centred(const UiRect& cell, glm::vec2 size) {
  const glm::vec2 c = cell.Center();
  return {c - size * 0.5f, c + size * 0.5f};
}

UiRect AvoidKeepOut(const UiRect& cell, const UiRect& k, glm::vec2 content, float most) {
  if (IsEmpty(k) || !Overlaps(cell, k)) return cell;
  const float s = FitScale(content, cell.Size(), most);
  if (!Overlaps(Centred(cell, content * s), k)) return cell;
  const UiRect candidates[] = {
      {cell.min, {cell.max.x, std::min(cell.max.y, k.min.y)}},  // below
      {{std::max(cell.min.x, k.max.x), cell.min.y}, cell.max},  // right
      {{cell.min.x, std::max(cell.min.y, k.max.y)}, cell.max},  // above
      {cell.min, {std::min(cell.max.x, k.min.x), cell.max.y}},  // left
  };
  const UiRect* best = nullptr;
  float bestScale = 0, bestDistance = 0;
  for (const UiRect& c : candidates) {
    if (IsEmpty(c)) continue;
    const float cs = FitScale(content, c.Size(), most);
    const float d = glm::length(c.Center() - cell.Center());
    // A scale better by a hair is no reason to jump across the screen.
    if (!best || cs > bestScale + 1e-3f || (std::fabs(cs - bestScale) <= 1e-3f && d < bestDistance)) {
      best = &c;
      bestScale = cs;
      bestDistance = d;
    }
  }
  return best ? *best : cell;
}

Placement Fit(const Block& b, const UiRect& cell, const LayoutFrame& f) {
  const UiRect c = b.controls ? AvoidKeepOut(cell, f.keepOut, b.size, f.textScale) : cell;
  return {c, FitScale(b.size, c.Size(), f.textScale)};
}

void PlaceRect(Entity* e, const UiRect& r) {
  if (!e) return;
  auto* rt = e->GetComponent<RectTransform>();
  if (!rt) rt = e->AddComponent<RectTransform>();
  rt->SetFixed({0, 0}, r.Size(), r.Center());
}

Placement Place(const Block& b, const UiRect& cell, const LayoutFrame& f) {
  FB_ASSERT(b.entity != nullptr, "a layout block needs its entity");
  const Placement p = Fit(b, cell, f);
  auto* rt = b.entity->GetComponent<RectTransform>();
  if (!rt) rt = b.entity->AddComponent<RectTransform>();
  rt->SetFixed({0, 0}, b.size, p.cell.Center());
  // A block with no room at all is shrunk to nothing rather than spilling over its neighbours.
  b.entity->GetTransform().SetLocalScale(glm::vec3(std::max(p.scale, 1e-4f), std::max(p.scale, 1e-4f), 1));
  return p;
}

SplitResult SplitBest(const UiRect& region, const Block& a, const Block& b, const LayoutFrame& f) {
  const glm::vec2 size = region.Size();
  // Stacked: the height shared by the blocks' heights; side by side: the width by their widths.
  const float ha = (size.y - MARGIN) * a.size.y / std::max(1.0f, a.size.y + b.size.y);
  const UiRect top{{region.min.x, region.max.y - ha}, region.max};
  const UiRect bottom{region.min, {region.max.x, region.max.y - ha - MARGIN}};
  const float wa = (size.x - MARGIN) * a.size.x / std::max(1.0f, a.size.x + b.size.x);
  const UiRect left{region.min, {region.min.x + wa, region.max.y}};
  const UiRect right{{region.min.x + wa + MARGIN, region.min.y}, region.max};
  const Placement sa = Fit(a, top, f), sb = Fit(b, bottom, f);
  const Placement la = Fit(a, left, f), lb = Fit(b, right, f);
  const bool side = std::min(la.scale, lb.scale) > std::min(sa.scale, sb.scale) + 1e-3f;
  SplitResult r;
  r.sideBySide = side;
  r.first = Place(a, side ? left : top, f);
  r.second = Place(b, side ? right : bottom, f);
  return r;
}

SplitResult AroundFigure(const UiRect& region, const UiRect* figure, const Block* a, const Block& b, const LayoutFrame& f) {
  const UiRect fig = figure ? *figure : UiRect{region.Center(), region.Center()};
  const UiRect above{{region.min.x, fig.max.y + MARGIN}, region.max};
  const UiRect below{region.min, {region.max.x, fig.min.y - MARGIN}};
  const UiRect left{region.min, {fig.min.x - MARGIN, region.max.y}};
  const UiRect right{{fig.max.x + MARGIN, region.min.y}, region.max};
  auto score = [&](const UiRect& ca, const UiRect& cb) {
    const float sb = IsEmpty(cb) ? 0 : Fit(b, cb, f).scale;
    return a ? std::min(sb, IsEmpty(ca) ? 0 : Fit(*a, ca, f).scale) : sb;
  };
  const bool side = score(left, right) > score(above, below) + 1e-3f;
  auto clampCell = [&](const UiRect& c) { return IsEmpty(c) ? UiRect{c.min, c.min} : c; };
  SplitResult r;
  r.sideBySide = side;
  if (a) r.first = Place(*a, clampCell(side ? left : above), f);
  r.second = Place(b, clampCell(side ? right : below), f);
  return r;
}

}  // namespace fb::layout
