/*
 * Turns a window's size into cells and scales for blocks, then writes them to the entities'
 * transforms. Fit does the measuring without touching an entity and Place applies its result, so
 * SplitBest and AroundFigure can compare several arrangements and move the blocks just for the
 * winner. Uniform runs after them, because it needs the cells and scales they return. Scales
 * within 0.001 of each other count as equal, so rounding does not flip a layout.
 */
#include "menus/layout_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"

namespace fb::layout {

// Works from the right edge inwards: corner button, wallet, then the title in what is left. Pieces
// scale but margins do not. On a 1080 wide canvas at scale 1 the corner spans x 900 to 1050, the
// wallet 470 to 870 and the title 60 to 440.
HeaderSlots Header(const LayoutFrame& f, float scale) {
  HeaderSlots h;
  const float k = scale;
  const float top = f.size.y - MARGIN;
  const float mid = f.size.y - HEADER_HEIGHT * k / 2;
  const float corner = CORNER_BUTTON * k;
  const glm::vec2 wallet = WALLET_SIZE * k;
  h.corner = UiRect::FromPosSize({f.size.x - MARGIN - corner, top - corner}, glm::vec2(corner));
  h.wallet = UiRect::FromPosSize({h.corner.min.x - MARGIN - wallet.x, mid - wallet.y / 2 + 10 * k}, wallet);
  h.title = {{2 * MARGIN, mid - 75 * k}, {h.wallet.min.x - MARGIN, mid + 75 * k}};
  return h;
}

// Margins keep their size at any scale, so they come off the width before the division. At width
// 1080 that is (1080 - 120) / 930, about 1.03, which caps a text scale of 1.25 but leaves 1 alone.
// A canvas narrower than its margins gives 0, not a negative scale.
float HeaderScale(const LayoutFrame& f) {
  const float across = CORNER_BUTTON + WALLET_SIZE.x + HEADER_TITLE_WIDTH;
  return std::max(0.0f, std::min(f.textScale, (f.size.x - 4 * MARGIN) / across));
}

// Content without area is tested first, which avoids a division by zero and gives `most` even when
// the room is empty. Content of 600x200 in a room of 300x200 gets 0.5, the tighter axis deciding.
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
  // The test uses the content at its fitted size, not the whole cell: a cell may reach under the
  // keep-out as long as what is drawn in its middle does not.
  const float s = FitScale(content, cell.Size(), most);
  if (!Overlaps(Centred(cell, content * s), k)) return cell;
  // Each candidate is the full strip of the cell on one side of the keep-out, so they overlap at
  // the corners; y points up, so "below" ends at k.min.y. A side without space comes out empty and
  // is skipped.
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
  // With the whole cell covered by the keep-out no candidate is left, and the cell is returned
  // unchanged.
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

void PlaceScaled(Entity* e, const UiRect& slot, float scale) {
  if (!e) return;
  // The floor keeps the division below finite when the scale is 0. A slot 75 wide at scale 0.5
  // gives a size of 150, which the Transform draws as 75 again.
  const float k = std::max(scale, 1e-4f);
  auto* rt = e->GetComponent<RectTransform>();
  if (!rt) rt = e->AddComponent<RectTransform>();
  rt->SetFixed({0, 0}, slot.Size() / k, slot.Center());
  e->GetTransform().SetLocalScale(glm::vec3(k, k, 1));
}

Placement Place(const Block& b, const UiRect& cell, const LayoutFrame& f) {
  FB_ASSERT(b.entity != nullptr, "a layout block needs its entity");
  const Placement p = Fit(b, cell, f);
  auto* rt = b.entity->GetComponent<RectTransform>();
  if (!rt) rt = b.entity->AddComponent<RectTransform>();
  rt->SetFixed({0, 0}, b.size, p.cell.Center());
  // A block with no room at all is shrunk to nothing rather than spilling over its neighbours.
  b.entity->GetTransform().SetLocalScale(glm::vec3(std::max(p.scale, 1e-4f), std::max(p.scale, 1e-4f), 1));
  // The returned scale is the unfloored one, so a block without room reports 0 to Uniform although
  // its Transform holds 1e-4.
  return p;
}

SplitResult SplitBest(const UiRect& region, const Block& a, const Block& b, const LayoutFrame& f) {
  const glm::vec2 size = region.Size();
  // Stacked: the height shared by the blocks' heights; side by side: the width by their widths.
  const float ha = (size.y - MARGIN) * a.size.y / std::max(1.0f, a.size.y + b.size.y);
  // In a region 930 high, blocks 600 and 300 high get 600 and 300 of the 900 left after the gap.
  // The lower bound of 1 on the divisor covers blocks without height.
  const UiRect top{{region.min.x, region.max.y - ha}, region.max};
  const UiRect bottom{region.min, {region.max.x, region.max.y - ha - MARGIN}};
  const float wa = (size.x - MARGIN) * a.size.x / std::max(1.0f, a.size.x + b.size.x);
  const UiRect left{region.min, {region.min.x + wa, region.max.y}};
  const UiRect right{{region.min.x + wa + MARGIN, region.min.y}, region.max};
  const Placement sa = Fit(a, top, f), sb = Fit(b, bottom, f);
  const Placement la = Fit(a, left, f), lb = Fit(b, right, f);
  // Side by side must win by more than 0.001; a tie stays stacked.
  const bool side = std::min(la.scale, lb.scale) > std::min(sa.scale, sb.scale) + 1e-3f;
  SplitResult r;
  r.sideBySide = side;
  r.first = Place(a, side ? left : top, f);
  r.second = Place(b, side ? right : bottom, f);
  return r;
}

SplitResult AroundFigure(const UiRect& region, const UiRect* figure, const Block* a, const Block& b, const LayoutFrame& f) {
  // Without a figure a point at the region's middle stands in, so the same cells can be computed
  // around it.
  const UiRect fig = figure ? *figure : UiRect{region.Center(), region.Center()};
  const UiRect above{{region.min.x, fig.max.y + MARGIN}, region.max};
  const UiRect below{region.min, {region.max.x, fig.min.y - MARGIN}};
  const UiRect left{region.min, {fig.min.x - MARGIN, region.max.y}};
  const UiRect right{{fig.max.x + MARGIN, region.min.y}, region.max};
  // Both under the figure, `a` over `b`, their heights in proportion to their design's.
  const float shareA = a ? a->size.y / std::max(1.0f, a->size.y + b.size.y) : 0.0f;
  // With no `a` the share is 0, so the split lies on the band's upper edge and `b` gets the whole
  // band.
  const float splitY = below.max.y - (below.Height() - MARGIN) * shareA;
  const UiRect underTop{{below.min.x, splitY}, below.max};
  const UiRect underBottom{below.min, {below.max.x, a ? splitY - MARGIN : below.max.y}};
  // Both under the figure side by side, `a` on the left: a window near square has a low, wide
  // band under the fighters and little room beside them.
  const float shareX = a ? a->size.x / std::max(1.0f, a->size.x + b.size.x) : 0.0f;
  const float splitX = below.min.x + (below.Width() - MARGIN) * shareX;
  const UiRect underLeft{below.min, {splitX, below.max.y}};
  const UiRect underRight{{a ? splitX + MARGIN : below.min.x, below.min.y}, below.max};
  // An arrangement is worth its smaller block's scale. A figure close to the region's edge can
  // leave a cell inverted, which counts as 0.
  auto score = [&](const UiRect& ca, const UiRect& cb) {
    const float sb = IsEmpty(cb) ? 0 : Fit(b, cb, f).scale;
    return a ? std::min(sb, IsEmpty(ca) ? 0 : Fit(*a, ca, f).scale) : sb;
  };
  struct Arrangement {
    const UiRect *first, *second;
    bool side;
  };
  const Arrangement arrangements[] = {{&above, &below, false}, {&left, &right, true}, {&underTop, &underBottom, false},
                                         {&underLeft, &underRight, true}};
  // The first arrangement is the starting best, so on a tie the earlier one in the list is kept.
  const Arrangement* best = &arrangements[0];
  float bestScore = score(above, below);
  for (const Arrangement& c : arrangements) {
    const float sc = score(*c.first, *c.second);
    if (sc > bestScore + 1e-3f) {
      best = &c;
      bestScore = sc;
    }
  }
  // An inverted cell becomes a point at its min corner before placing, so Place never sees a
  // negative size and shrinks the block to almost nothing.
  auto clampCell = [&](const UiRect& c) { return IsEmpty(c) ? UiRect{c.min, c.min} : c; };
  SplitResult r;
  r.sideBySide = best->side;
  if (a) r.first = Place(*a, clampCell(*best->first), f);
  r.second = Place(b, clampCell(*best->second), f);
  return r;
}

float Uniform(SplitResult& r, const Block* a, const Block& b, const LayoutFrame& f, float most) {
  float s = std::min(most, r.second.scale);
  // Without `a` AroundFigure leaves r.first unfilled, so it must not be read here.
  if (a) s = std::min(s, r.first.scale);
  LayoutFrame at = f;
  // Fit takes its ceiling from textScale, so lowering it in a copy of the frame is enough to hold
  // both blocks to the common scale: 0.9 and 0.7 both become 0.7.
  at.textScale = s;
  // Each block is placed again in the cell it was given, now no larger than the common scale.
  if (a) r.first = Place(*a, r.first.cell, at);
  r.second = Place(b, r.second.cell, at);
  return s;
}

}  // namespace fb::layout
