#pragma once
// Small helpers that build the UI entities of the menus and the round's screens: canvases,
// panels, pictures, labels the game writes (through MenuLabel), buttons and value bars
// (through MenuBar). Sizes and positions are in reference pixels inside the parent's
// rectangle, y up.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/ui/ui_painter.h"

namespace fb {

class Button;
class Engine;
class Entity;
class Slider;
class Texture;

class MenuBuilder {
 public:
  explicit MenuBuilder(Engine& engine) : engine_(engine) {}

  Engine& GetEngine() { return engine_; }

  // A screen-space canvas whose shorter side is 1080 reference pixels in every window shape,
  // so touch targets keep their size; higher `sortOrder` draws later.
  Entity* Canvas(const std::string& name, int sortOrder);

  // A layout box without a picture.
  Entity* Element(Entity* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {0, 0});
  // A box stretched over the parent.
  Entity* Stretch(Entity* parent, const std::string& name);
  Entity* Panel(Entity* parent, const std::string& name, Color c, glm::vec2 anchor, glm::vec2 size,
                glm::vec2 pos = {0, 0}, float radius = 28);
  // A full-screen panel that stops presses from reaching the screens beneath.
  Entity* Screen(Entity* parent, const std::string& name, Color c);
  Entity* Picture(Entity* parent, const std::string& name, const std::shared_ptr<Texture>& texture, glm::vec2 anchor,
                  glm::vec2 size, glm::vec2 pos = {0, 0}, Color tint = Color::White());
  Entity* Label(Entity* parent, const std::string& name, const std::string& text, float fontSize, glm::vec2 anchor,
                glm::vec2 box, glm::vec2 pos = {0, 0}, bool bold = false, Color c = Color::White(),
                TextAlign align = TextAlign::Center);
  // Draws a label made by Label in the display face of titles and figures; returns it.
  static Entity* Display(Entity* label);
  // A rounded button with a bold caption (none if empty).
  Button* MakeButton(Entity* parent, const std::string& name, const std::string& caption, Color c, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 pos = {0, 0}, float fontSize = 64);
  // A bar the menus drive; `interactive` lets the player drag it.
  Slider* Bar(Entity* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
              bool interactive, Color fill);

 private:
  Engine& engine_;
};

}  // namespace fb
