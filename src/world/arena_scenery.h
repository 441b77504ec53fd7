#pragma once
// What dresses a level's arena beyond its floor and walls: snow along the wall tops, the
// floating ice block under the floor, and clouds drifting below and around the platform. None
// of it collides with anything.
#include <memory>

namespace fb {

class Entity;
class Material;
class Texture;
struct LevelData;

// World units one repeat of the ice pattern covers on the floor.
inline constexpr float ICE_TILE_SIZE = 3.0f;

// The floor's ice and the walls' coarser grain of it. Painting them takes longer than the rest
// of a scene load, and they never change, so they are painted once per program and every scene
// shares them (their pixels must stay as they are).
const std::shared_ptr<Texture>& FloorIceTexture();
const std::shared_ptr<Texture>& WallIceTexture();

// The level's sky: its top colour at the top of the view, its bottom colour by the middle,
// and a deeper shade of the two under the platform.
std::shared_ptr<Material> MakeLevelSky(const LevelData& level);

// Adds the scenery under `root` for an arena of the level's size whose floor top is at
// `floorTop` and whose walls are `wallThickness` thick.
void AddArenaScenery(Entity& root, const LevelData& level, float floorTop, float wallThickness);

}  // namespace fb
