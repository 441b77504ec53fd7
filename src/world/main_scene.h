#pragma once
// The game's one scene: the session singletons, the main camera and its light, the level
// templates built from the level catalog and, through the builder the set-up hands in, the
// debug panel, the keys' swipes, the menus, the swipe preview and the result panels.
#include <functional>
#include <memory>

#include "platform/core/entity_template.h"

namespace fb {

class AudioPlayer;
class Engine;
class GameController;
struct LevelCatalog;
struct LevelData;
class Material;

// The materials every level shares; the session controller recolours them per level.
struct ArenaMaterials {
  std::shared_ptr<Material> ice, wall, playerShadow, enemyShadow;
};

// A level root: its LevelSettings, the floor and four walls, the camera triggers, the
// enemies and, for the idle and arena levels, the spawner. `spawner` is "IdleSpawner",
// "ArenaSpawner" or empty.
TemplateRef MakeLevelTemplate(const LevelData& level, const std::string& name, const ArenaMaterials& materials,
                              const std::string& spawner = "");

// Builds the scene's screens on the controller once it and the sound player exist, before the
// levels are handed to the controller (BuildMainSceneScreens in screens/).
using BuildScreens = std::function<void(Engine&, GameController&, AudioPlayer&)>;

// Builds the scene into `engine` (call inside Begin/EndConstruction).
void BuildMainScene(Engine& engine, const std::shared_ptr<const LevelCatalog>& catalog, const BuildScreens& buildScreens);

}  // namespace fb
