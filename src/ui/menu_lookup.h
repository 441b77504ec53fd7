#pragma once
// Finding the session controller and the sound player by their entity names.
#include "platform/core/engine.h"
#include "ui/menu_session.h"
#include "ui/menu_sounds.h"

namespace fb::menu {

inline MenuSession* FindSession(Engine& engine) {
  Entity* e = engine.Find(MenuSession::GAME_CONTROLLER_OBJECT_NAME);
  return e ? e->GetComponent<MenuSession>() : nullptr;
}
inline MenuSounds* FindSounds(Engine& engine) {
  Entity* e = engine.Find(MenuSounds::AUDIO_PLAYER_OBJECT_NAME);
  return e ? e->GetComponent<MenuSounds>() : nullptr;
}

}  // namespace fb::menu
