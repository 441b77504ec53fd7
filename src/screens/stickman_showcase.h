#pragma once
// The character menu's view of its show figure: a show-only StickmanGeneralController.
#include "fighter/stickman_general_controller.h"
#include "platform/core/ref.h"
#include "menus/character_showcase.h"

namespace fb {

class StickmanShowcase : public CharacterShowcase {
 public:
  Ref<StickmanGeneralController> stickman;

  void SetCharacterForShow(int index) override {
    if (stickman) stickman->SetCharacterForShow(index);
  }
};

}  // namespace fb
