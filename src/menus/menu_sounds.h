#pragma once
// The sounds and music the menus ask for. Found as a component on the sound player's entity
// (menu::FindSounds); in the game an adapter over AudioPlayer, in tests a recorder.
#include "platform/core/component.h"

namespace fb {

class MenuSounds : public Component {
 public:
  virtual void PlayButtonSound() = 0;
  virtual void PlayToggleSound() = 0;
  // Starts the menu music, or fades it out.
  virtual void SetMusic(bool on) = 0;
  // A purchase refused / gold spent, each at the sound volume.
  virtual void PlayFailedAction() = 0;
  virtual void PlayCoinsSound() = 0;
};

}  // namespace fb
