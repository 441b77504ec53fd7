/*
 * Chooses a window's size and position from plain numbers. The sources are tried in order and each
 * branch returns once it has an answer. Without a usable display the position stays empty and no
 * size is fitted.
 */
#include "platform/window/window_placement.h"

#include <algorithm>
#include <cmath>

namespace fb {

namespace {

std::string SizeText(glm::ivec2 s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }

glm::ivec2 Centred(const ScreenRect& area, glm::ivec2 size) { return area.pos + (area.size - size) / 2; }

}  // namespace

WindowPlacement PlaceWindow(const WindowRequest& r) {
  WindowPlacement out;
  const ScreenRect* primary = r.usable.empty() ? nullptr : &r.usable.front();

  if (r.size) {
    out.size = glm::max(*r.size, glm::ivec2(1));
    if (primary && (out.size.x > primary->size.x || out.size.y > primary->size.y)) {
      const glm::ivec2 asked = out.size;
      // Each side is cut on its own, so the proportions may change: 1000x1200 on 1920x1040 becomes
      // 1000x1040.
      out.size = glm::min(out.size, primary->size);
      out.note = "the window " + SizeText(asked) + " is larger than the screen's usable " + SizeText(primary->size) +
                 "; it opens at " + SizeText(out.size);
    }
    if (primary) out.pos = Centred(*primary, out.size);
    return out;
  }

  if (r.remembered && r.remembered->size.x > 0 && r.remembered->size.y > 0) {
    const ScreenRect& w = *r.remembered;
    if (!primary) {
      out.size = w.size;
      return out;
    }
    // Kept where it was if its top edge (where the title bar is grabbed) is still on a
    // display; a display unplugged since, or a smaller one, brings it back into view.
    for (const ScreenRect& d : r.usable) {
      // Tests the middle of the top edge. A 540 wide window at x = 1600 on a 1920 wide display is
      // tested at 1870 and kept, then clamped to x = 1380.
      if (!d.Contains(w.pos + glm::ivec2(std::min(w.size.x, d.size.x) / 2, 0))) continue;
      out.size = glm::min(w.size, d.size);
      out.pos = glm::clamp(w.pos, d.pos, d.pos + d.size - out.size);
      return out;
    }
    out.size = glm::min(w.size, primary->size);
    out.pos = Centred(*primary, out.size);
    return out;
  }

  if (!primary) {
    out.size = PHONE_WINDOW_SIZE;
    return out;
  }
  const glm::vec2 room = glm::vec2(primary->size) * DEFAULT_WINDOW_SHARE;
  // The tighter side decides: 1920x1040 leaves 1728x936, giving scales 3.2 and 0.8, so the window
  // is 432x936.
  const float scale = std::min(room.x / PHONE_WINDOW_SIZE.x, room.y / PHONE_WINDOW_SIZE.y);
  out.size = glm::max(glm::ivec2(glm::round(glm::vec2(PHONE_WINDOW_SIZE) * scale)), glm::ivec2(1));
  out.pos = Centred(*primary, out.size);
  return out;
}

}  // namespace fb
