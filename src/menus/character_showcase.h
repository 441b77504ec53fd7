#pragma once
// The character menu's display stickman as the menu sees it: shows the look of a menu
// character index. In the game an adapter over the show-only StickmanGeneralController.
#include "platform/core/component.h"

namespace fb {

class CharacterShowcase : public Component {
 public:
  virtual void SetCharacterForShow(int index) = 0;
};

}  // namespace fb
