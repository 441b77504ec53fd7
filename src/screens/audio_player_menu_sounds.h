#pragma once
// The menus' view of the sound player: sits on the "AudioPlayer" entity beside AudioPlayer.
#include "fx/audio_player.h"
#include "platform/core/ref.h"
#include "menus/menu_sounds.h"

namespace fb {

class AudioPlayerMenuSounds : public MenuSounds {
 public:
  Ref<AudioPlayer> player;

  void PlayButtonSound() override {
    if (player) player->PlayButtonSound();
  }
  void PlayToggleSound() override {
    if (player) player->PlayToggleSound();
  }
  void SetMusic(bool on) override {
    if (player) player->SetMusic(on);
  }
  void PlayFailedAction() override {
    if (player) player->PlayFailedActionSound();
  }
  void PlayCoinsSound() override {
    if (player) player->PlayCoinsSound();
  }
};

}  // namespace fb
