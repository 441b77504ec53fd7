#pragma once
// What every screen builder of the menus is handed, and the builders themselves (one source
// file per screen).
#include <memory>

#include "platform/core/ref.h"

namespace fb {

class AudioPlayer;
class Entity;
class GameController;
class MenuBuilder;
class MenuController;
class MenuSounds;

struct MenuScreenContext {
  MenuBuilder& ui;
  GameController& gc;
  AudioPlayer& audio;
  MenuSounds& sounds;
  MenuController& mainMenu;
  Entity* canvas;  // the menu canvas the screens hang under
  Entity* main;    // the main menu's own panel
  // The wallet, which every screen places in its header at its own scale (set once built).
  std::shared_ptr<Ref<Entity>> wallet;
};

Entity* BuildLevelMenu(MenuScreenContext& c);
Entity* BuildCharacterMenu(MenuScreenContext& c);
Entity* BuildSettingsMenu(MenuScreenContext& c);
Entity* BuildStatsMenu(MenuScreenContext& c);

}  // namespace fb
