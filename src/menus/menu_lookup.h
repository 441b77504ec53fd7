#pragma once
// Finding the menus' view of the sound player on the sound player's entity.
#include "fx/audio_player.h"
#include "platform/core/engine.h"
#include "menus/menu_sounds.h"

namespace fb::menu {

inline MenuSounds* FindSounds(Engine& engine) {
  Entity* e = engine.Find(AudioPlayer::AUDIO_PLAYER_OBJECT_NAME);
  return e ? e->GetComponent<MenuSounds>() : nullptr;
}

}  // namespace fb::menu
