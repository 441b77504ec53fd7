#pragma once
// The rules by which every screen of the menus and of the round lays itself out, in one place,
// so that any window from 9:21 portrait to 21:9 landscape, 480x480 to 3840x2160, gets a
// finished screen, and so that a screen added later, or a larger text size, fits through the
// same rules. Units: a canvas's reference pixels, y up from the bottom-left corner; the
// window's shorter side is 1080 of them (MenuBuilder::Canvas), the longer one what the shape
// gives (1080 to 2520).
//
// A screen is a few blocks. A block is built once at a fixed design size (its RectTransform's
// sizeDelta) with its contents laid out inside it; the window never rearranges a block's
// inside, it only decides where the block goes and how far it shrinks:
//  - The header band, HEADER_HEIGHT at the top, holds the title on the left and, from the right,
//    the corner button (back on the sub-menus, QUIT on the main menu, pause in a round) and the
//    wallet (HeaderSlots).
//  - The body below it holds two blocks, stacked or side by side, whichever lets the smaller of
//    the two be the larger; the room is shared in proportion to their design sizes (SplitBest).
//  - A block shrinks uniformly to fit its cell, never grows past `textScale`, and sits in the
//    cell's middle (Place).
//  - A block with controls keeps clear of the keep-out: the footprint of the debug panel's
//    buttons in the top-left corner (opened with Escape), so a press on one of them never
//    reaches a control beneath. Where the block would touch it, it moves below or beside it,
//    whichever leaves it the larger (AvoidKeepOut).
//  - Blocks never overlap: each has a cell of its own.
//  - One scale per screen: once every block has its cell, they all take the smallest of their
//    scales, and the header's pieces take it too (Uniform, ScreenScale), so a button, a card
//    and the wallet of one window are drawn at one size. The header band shrinks with it.
//  - A screen shown over the fighters' stage keeps its blocks off every fighter on it, not
//    only the player's (AroundFigure with all of them).
// A larger text size (LayoutFrame::textScale, 1.25 or 1.5) is the same rules with a higher
// ceiling: each block asks for more room and gets what the window has. A new screen builds its
// blocks at their design size and adds a ScreenLayout whose step places them with these
// functions.
#include <algorithm>

#include <glm/glm.hpp>

#include "platform/ui/ui_rect.h"

namespace fb {

class Entity;

namespace layout {

inline constexpr float HEADER_HEIGHT = 250;
// Kept clear along the window's edges and between blocks.
inline constexpr float MARGIN = 30;
// The square corner button and the wallet beside it, and their gap.
inline constexpr float CORNER_BUTTON = 150;
inline constexpr glm::vec2 WALLET_SIZE{400, 190};

// What a screen is laid out for.
struct LayoutFrame {
  glm::vec2 size{1080, 1080};  // the canvas, reference pixels
  UiRect keepOut{};            // reference pixels; empty: nothing to keep clear of
  float pixelsPerUnit = 1;     // screen pixels per reference pixel
  float textScale = 1;         // the text-size option: the most a block may grow

  UiRect Whole() const { return {{0, 0}, size}; }
  // Everything below the header band (drawn at `headerScale`), inside the margins.
  UiRect Body(float headerScale = 1) const {
    return {{MARGIN, MARGIN}, {size.x - MARGIN, size.y - HEADER_HEIGHT * headerScale}};
  }
  bool Landscape() const { return size.x > size.y; }
};

// Where the header's pieces go: the corner button at the top right, the wallet to its left and
// the title from the left edge up to the wallet.
struct HeaderSlots {
  UiRect corner, wallet, title;
};
// The slots of the pieces drawn at `scale`.
HeaderSlots Header(const LayoutFrame& f, float scale = 1);
// The largest scale at which the header's pieces and a title of its design width fit across
// the window (at most the text scale): the header takes the screen's scale up to this.
float HeaderScale(const LayoutFrame& f);
inline constexpr float HEADER_TITLE_WIDTH = 380;

// The largest scale (at most `most`) at which `content` fits into `room`; 0 for no room.
float FitScale(glm::vec2 content, glm::vec2 room, float most = 1);
// Rectangles that share some area (touching edges do not count).
bool Overlaps(const UiRect& a, const UiRect& b);
bool IsEmpty(const UiRect& r);
// The rectangle of `size` in the middle of `cell`.
UiRect Centred(const UiRect& cell, glm::vec2 size);
// The part of `cell` in which `content` fits largest while clear of `keepOut`: the cell itself
// when the content in its middle is already clear, else the part below, beside, above or left
// of the keep-out, the nearest of the largest.
UiRect AvoidKeepOut(const UiRect& cell, const UiRect& keepOut, glm::vec2 content, float most = 1);

struct Block {
  Entity* entity = nullptr;  // a direct child of a screen that covers the whole canvas
  glm::vec2 size{0};         // its design size
  bool controls = false;     // holds controls, so it keeps clear of the keep-out
};

// The cell a block ends up in (after keeping clear of the keep-out) and its scale there.
struct Placement {
  UiRect cell;
  float scale;
};
Placement Fit(const Block& b, const UiRect& cell, const LayoutFrame& f);
// Fits the block into `cell` and moves it there: anchored at the parent's bottom-left, its
// middle at the cell's, its Transform scaled uniformly. Returns where it went.
Placement Place(const Block& b, const UiRect& cell, const LayoutFrame& f);
// Moves an element to a rectangle of its parent (which covers the whole canvas) at scale 1.
void PlaceRect(Entity* e, const UiRect& r);
// The same for an element built at `scale` 1 whose slot was worked out at `scale`: it keeps
// its design size (the slot's divided by the scale) and its Transform takes the scale.
void PlaceScaled(Entity* e, const UiRect& slot, float scale);

// Two blocks in `region`: stacked (`a` above) or side by side (`a` on the left), whichever
// gives the smaller of the two the larger scale. Places both.
struct SplitResult {
  Placement first, second;
  bool sideBySide;
};
SplitResult SplitBest(const UiRect& region, const Block& a, const Block& b, const LayoutFrame& f);

// Blocks around a figure of the scene that must stay in view (the fighters on the main menu):
// `a` above it and `b` below, `a` on its left and `b` on its right, or both below it with `a`
// on top or on the left, whichever gives the smaller of the two the larger scale. `a` may be null (one block, below or right of the
// figure); without a figure the blocks share the region about its middle. Places them.
SplitResult AroundFigure(const UiRect& region, const UiRect* figure, const Block* a, const Block& b, const LayoutFrame& f);

// Gives the placed blocks (`a` may be null) the smaller of their scales, at most `most`,
// each staying in the middle of its cell. Returns that scale.
float Uniform(SplitResult& r, const Block* a, const Block& b, const LayoutFrame& f, float most);

// Lays a screen's blocks out under its header at one scale and returns the scale its header's
// pieces take (the same, unless the header has no room for it). `split(body)` places the
// blocks in the body and returns where they went. The header band is first assumed at the
// design size (or less, if the window is narrow); a larger text size that grows the blocks past
// it is laid out once more under the header at their scale.
template <class Split>
float LayOutUnderHeader(const LayoutFrame& f, const Block* a, const Block& b, Split split) {
  const float room = HeaderScale(f);
  float band = std::min(room, 1.0f);
  SplitResult r = split(f.Body(band));
  float s = Uniform(r, a, b, f, f.textScale);
  if (std::min(room, s) > band + 1e-3f) {
    band = std::min(room, s);
    r = split(f.Body(band));
    s = Uniform(r, a, b, f, f.textScale);
  }
  return std::min({room, s, band});
}

}  // namespace layout
}  // namespace fb
