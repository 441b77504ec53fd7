#pragma once
// Builds the menus' canvases into the scene: the main menu with the wallet, the level,
// character and settings screens, and the swipe-to-attack prompt. Also puts the adapter that
// lets the menus talk to the sound player on its entity (they reach the session controller as
// every component does, as the scene's GameSession).
#include <array>

#include "platform/core/ref.h"

namespace fb {

class Engine;
class Entity;
class GameController;
class AudioPlayer;

// Gold prices of the ten characters by shop index, rising with the level that offers each one
// (1, 2, 5, 10, 15, 20, 30, 40, 50) so that a few wins around it pay for it.
inline constexpr std::array<int, 10> CHARACTER_PRICES{0, 150, 300, 600, 1000, 1500, 2000, 3000, 4000, 5000};

// The layer of the character menu's show figure, seen by its stage camera only.
inline constexpr int SHOWCASE_LAYER = 21;

struct MenuScreens {
  Ref<Entity> menuCanvas, mainPanel, levelMenu, characterMenu, settingsMenu, swipeToAttackCanvas;
};

MenuScreens BuildMenuScreens(Engine& engine, GameController& gameController, AudioPlayer& audioPlayer);

}  // namespace fb
