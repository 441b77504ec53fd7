/*
 * Polls the menu's selection and the visibility of its two buttons every frame, so the menu never
 * has to notify it.
 */
#include "menus/character_selection_marks.h"

#include "menus/menu_widgets.h"

namespace fb {

void CharacterSelectionMarks::LateUpdate() {
  if (!menu) return;
  const int shown = menu->CharacterIndex();
  for (int i = 0; i < static_cast<int>(marks.size()); ++i) menu::Show(marks[i], i == shown);
  menu::Show(inUseLabel, !menu::Shown(menu->chooseButton) && !menu::Shown(menu->buyButton));
}

}  // namespace fb
