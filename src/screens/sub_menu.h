#pragma once
// A full-screen sub-menu: the header with its title and the back button in the corner, and two
// halves below it, each a block of a fixed design size that the screen's layout places
// stacked or side by side and shrinks to the window (menus/layout_rules.h). The halves' contents
// are laid out around the middle of their block. With `opaque` false the screen paints no
// backdrop of its own but gives a `backdrop` entity, first under the screen, for the pieces
// that paint it (the character menu paints around its stage); it still stops presses reaching
// what lies beneath.
#include <string>

#include <glm/glm.hpp>

namespace fb {

class Entity;
struct MenuScreenContext;

struct SubMenu {
  Entity* screen;
  Entity* first;
  Entity* second;
  Entity* backButton;
  Entity* backdrop;  // null for an opaque screen

  // A half's design size, and whether it holds controls (which keep clear of the debug panel).
  struct Half {
    glm::vec2 size;
    bool controls = true;
  };
  static SubMenu Build(MenuScreenContext& c, const std::string& name, const std::string& title, Half first,
                       Half second, bool opaque = true);
};

}  // namespace fb
