#pragma once
// Marks the character the shop is showing (a frame behind its icon) and says "in use" where
// the choose and buy buttons stand when neither applies, so that the player always sees what
// the figure and the bars belong to.
#include <array>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "menus/character_menu_controller.h"

namespace fb {

class Entity;

class CharacterSelectionMarks : public Component {
 public:
  Ref<CharacterMenuController> menu;
  std::array<Ref<Entity>, GameSession::NUMBER_OF_CHARACTERS> marks;
  Ref<Entity> inUseLabel;

  void LateUpdate() override;
};

}  // namespace fb
