#pragma once
// The land round a level's arena: a snowfield below the platform reaching past anything a
// camera position of the level can see, with drifts, rocks and firs standing about it, so no
// view of the fight looks out into empty sky. The snowfield is solid: bodies thrown or fallen
// off the platform come to rest on it; nothing else on it collides.
#include <memory>

namespace fb {

class Entity;
class Texture;
struct LevelData;

// How far below the arena floor the snowfield lies: far enough under the floor that a snowball
// resting on it is counted as fallen off the arena.
inline constexpr float SNOWFIELD_DROP = 2.6f;

// The snow's shading (white; a material's colour tints it), repeating.
std::shared_ptr<Texture> SnowTexture();

// Adds the surroundings under `root` for an arena whose floor top is at `floorTop`.
void AddArenaSurroundings(Entity& root, const LevelData& level, float floorTop);

}  // namespace fb
