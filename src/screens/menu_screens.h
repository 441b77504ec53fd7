#pragma once
// Builds the menus' canvases into the scene: the main menu with the wallet, the level,
// character, settings and stats screens, and the swipe-to-attack prompt. Also puts the adapter that
// lets the menus talk to the sound player on its entity (they reach the session controller as
// every component does, as the scene's GameSession).
#include "platform/core/ref.h"
#include "platform/ui/ui_rect.h"

namespace fb {

class Engine;
class Entity;
class GameController;
class AudioPlayer;

struct MenuScreens {
  Ref<Entity> menuCanvas, mainPanel, levelMenu, characterMenu, settingsMenu, statsMenu, swipeToAttackCanvas;
};

MenuScreens BuildMenuScreens(Engine& engine, GameController& gameController, AudioPlayer& audioPlayer);

// The rectangle (reference pixels of a canvas at `pixelsPerUnit`) round the player and every
// enemy the round waits for as the main camera sees them, each with its sword's reach about it:
// a screen shown over the fight keeps off it. False without a player or a camera.
bool FightersOnScreen(Engine& engine, GameController& gc, float pixelsPerUnit, UiRect* out);

}  // namespace fb
