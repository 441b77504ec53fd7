#pragma once
// Builds the menus' canvases into the scene: the main menu with its level, character and
// settings screens, and the swipe-to-attack prompt. Also puts the adapters that let the
// menus talk to the session controller and the sound player on their entities.
#include <array>

#include "platform/core/ref.h"

namespace fb {

class Engine;
class Entity;
class GameController;
class AudioPlayer;
class StickmanGeneralController;

// Gold prices of the ten characters, rising with the level that offers each one.
inline constexpr std::array<int, 10> CHARACTER_PRICES{0, 150, 300, 600, 1000, 1500, 2000, 3000, 4000, 5000};

struct MenuScreens {
  Ref<Entity> menuCanvas, levelMenu, characterMenu, settingsMenu, swipeToAttackCanvas;
};

// `showStickman` may be null (the character menu then shows no figure).
MenuScreens BuildMenuScreens(Engine& engine, GameController& gameController, AudioPlayer& audioPlayer,
                             StickmanGeneralController* showStickman);

}  // namespace fb
