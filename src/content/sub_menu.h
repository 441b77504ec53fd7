#pragma once
// A full-screen sub-menu: a back button to the main menu, a title, and two halves stacked in
// portrait and side by side in landscape. With `opaque` false the screen paints no backdrop
// (the character menu paints its own around its stage) but still stops presses reaching what
// lies beneath.
#include <string>

namespace fb {

class Entity;
struct MenuScreenContext;

struct SubMenu {
  Entity* screen;
  Entity* first;
  Entity* second;
  Entity* backButton;

  static SubMenu Build(MenuScreenContext& c, const std::string& name, const std::string& title, bool opaque = true);
};

}  // namespace fb
