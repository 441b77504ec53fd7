#pragma once
// Where the game's window opens and how large: a size asked for on the command line, the
// size and place the player left it at last time, or a phone's portrait shape scaled to the
// screen. Every rectangle is in the desktop's logical points, (x, y) its top-left corner with
// y down, as the window system gives them; a window's rectangle is its inside, without the
// title bar and frame the window manager adds, which is why the fitted default leaves a margin.
// Pure: the window module asks the displays and applies the answer.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace fb {

struct ScreenRect {
  glm::ivec2 pos{0}, size{0};
  bool Contains(glm::ivec2 p) const {
    return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
  }
};

struct WindowRequest {
  std::optional<glm::ivec2> size;        // asked for (--window)
  std::optional<ScreenRect> remembered;  // where the window was when the game last closed
  // The displays' usable areas (without panels and docks), the primary one first; empty when
  // no real screen is known (an offscreen run), and then sizes are taken as they are.
  std::vector<ScreenRect> usable;
};

struct WindowPlacement {
  glm::ivec2 size{0};
  std::optional<glm::ivec2> pos;  // none: centred on the primary display
  std::string note;               // why a size was changed, for the log; empty if it was not
};

// The phone shape the game was made for, and the share of the usable height the default
// window takes (the rest is for the title bar and a little air).
constexpr glm::ivec2 PHONE_WINDOW_SIZE{540, 1170};
constexpr float DEFAULT_WINDOW_SHARE = 0.9f;

// The asked size if given (made to fit the display), else the remembered rectangle if it still
// lies on a display, else the phone shape fitted to the primary display; centred unless
// remembered.
WindowPlacement PlaceWindow(const WindowRequest& request);

}  // namespace fb
