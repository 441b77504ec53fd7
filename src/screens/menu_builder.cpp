/*
 * Builds UI entities by stacking components. Element and Stretch create an entity under its parent
 * with a RectTransform, and the other helpers, Canvas aside, add an Image, Text, Button or Slider
 * on top of that. Labels and bars also get a MenuLabel or MenuBar, whose callback passes new
 * values on to the widget. The builder keeps nothing but the engine, so the order of calls matters
 * only for parents, which come first, and for siblings, where later ones paint over earlier ones.
 */
#include "screens/menu_builder.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "menus/menu_bar.h"
#include "menus/menu_label.h"

namespace fb {

Entity* MenuBuilder::Canvas(const std::string& name, int sortOrder) {
  Entity* x = engine_.CreateEntity(name);
  // Inside this class the plain name means the method, so the component type needs its prefix.
  fb::Canvas* c = x->AddComponent<fb::Canvas>();
  c->sortOrder = sortOrder;
  c->referenceResolution = {1080, 1080};
  return x;
}

Entity* MenuBuilder::Element(Entity* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
  Entity* x = engine_.CreateEntity(name, parent);
  x->AddComponent<RectTransform>()->SetFixed(anchor, size, pos);
  return x;
}

Entity* MenuBuilder::Stretch(Entity* parent, const std::string& name) {
  Entity* x = engine_.CreateEntity(name, parent);
  x->AddComponent<RectTransform>()->SetStretch();
  return x;
}

Entity* MenuBuilder::Panel(Entity* parent, const std::string& name, Color c, glm::vec2 anchor, glm::vec2 size,
                           glm::vec2 pos, float radius) {
  Entity* x = Element(parent, name, anchor, size, pos);
  Image* img = x->AddComponent<Image>();
  img->color = c;
  img->cornerRadius = radius;
  return x;
}

Entity* MenuBuilder::Screen(Entity* parent, const std::string& name, Color c) {
  Entity* x = Stretch(parent, name);
  Image* img = x->AddComponent<Image>();
  img->color = c;
  // Needed even when the colour is clear, as for a sub-menu that is not opaque: the image still
  // has to catch presses.
  img->raycastTarget = true;
  return x;
}

Entity* MenuBuilder::Picture(Entity* parent, const std::string& name, const std::shared_ptr<Texture>& texture,
                             glm::vec2 anchor, glm::vec2 size, glm::vec2 pos, Color tint) {
  Entity* x = Element(parent, name, anchor, size, pos);
  Image* img = x->AddComponent<Image>();
  img->texture = texture;
  img->color = tint;
  return x;
}

Entity* MenuBuilder::Label(Entity* parent, const std::string& name, const std::string& text, float fontSize,
                           glm::vec2 anchor, glm::vec2 box, glm::vec2 pos, bool bold, Color c, TextAlign align) {
  Entity* x = Element(parent, name, anchor, box, pos);
  Text* t = x->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->bold = bold;
  t->color = c;
  t->align = align;
  Ref<Text> ref = t;
  auto* label = x->AddComponent<MenuLabel>();
  label->onTextChanged = [ref](const std::string& s) {
    if (ref) ref->text = s;
  };
  // Gives the MenuLabel the same starting text as the Text beside it.
  label->SetText(text);
  return x;
}

Entity* MenuBuilder::Display(Entity* label) {
  // A null label, or one without a Text, is passed through unchanged.
  if (Text* t = label ? label->GetComponent<Text>() : nullptr) t->display = true;
  return label;
}

Button* MenuBuilder::MakeButton(Entity* parent, const std::string& name, const std::string& caption, Color c,
                                glm::vec2 anchor, glm::vec2 size, glm::vec2 pos, float fontSize) {
  // Corners take 30% of the shorter side: a button of 830 by 170 gets a radius of 51.
  Entity* x = Panel(parent, name, c, anchor, size, pos, std::min(size.x, size.y) * 0.3f);
  Button* b = x->AddComponent<Button>();
  if (!caption.empty()) Label(x, name + "Text", caption, fontSize, {0.5f, 0.5f}, size, {0, 0}, true);
  return b;
}

Slider* MenuBuilder::Bar(Entity* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
                         bool interactive, Color fill) {
  Entity* x = Element(parent, name, anchor, size, pos);
  Slider* s = x->AddComponent<Slider>();
  s->interactable = interactive;
  s->showHandle = interactive;
  s->fillColor = fill;
  // Half the height makes the ends full half circles.
  s->cornerRadius = size.y * 0.5f;
  Ref<Slider> ref = s;
  x->AddComponent<MenuBar>()->onChanged = [ref](float v, float m) {
    if (!ref) return;
    // The maximum goes first, so the value is set against the new range. Setting it without notice
    // keeps the game's own updates from looking like a player's drag.
    ref->maxValue = m;
    ref->SetValueWithoutNotify(v);
  };
  return s;
}

}  // namespace fb
