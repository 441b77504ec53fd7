#pragma once
// Levels as data: assets/levels/index.json lists the numbered levels in order with their
// energy cost and reward, and names the idle and the arena level; each level file gives the
// level's look, its arena and its stickmen. Loading validates everything; an error names
// the file, the field and what was expected (a syntax error, the line and column). File text
// in an error is escaped for the log.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"

namespace fb {

struct LevelEnemyData {
  std::string kind;        // an enemy kind by its name (EnemyKindName)
  glm::vec3 position{0};
  float facing = 180;      // degrees about the up axis; 180 faces the player at the origin
  bool listed = true;      // counts towards the win of a numbered level
};

// A camera trigger volume and the camera position used while the player is heading into it.
struct LevelCameraTriggerData {
  glm::vec3 center{0};
  glm::vec3 size{1};
  glm::vec3 cameraPosition{0};
};

// Where the idle and arena spawners drop snowballs or fighters.
struct LevelSpawnAreaData {
  float minX = -4, maxX = 4, minZ = -8, maxZ = 7;
  float bandWidth = 2;
  float particleSystemHeightOffset = 0;
};

struct LevelData {
  std::string file;
  Color iceColor, wallColor, enemyShadowColor, playerShadowColor;
  Color skyTop, skyBottom;
  int startCameraPositionIndex = 0;
  int introModeType = 0;
  float halfWidth = 6, halfLength = 8, wallHeight = 1;
  // Along the sides (x) a rail at a fighter's hip height instead of a wall: fighters bounce
  // off it, snowballs roll under it and off the edge of the floor.
  bool railedSides = false;
  // The level's camera triggers, in order along z.
  std::vector<LevelCameraTriggerData> cameraTriggers;
  std::optional<LevelSpawnAreaData> spawnArea;
  std::vector<LevelEnemyData> enemies;
};

struct LevelEntry {
  LevelData level;
  int energyCost = 0, winBase = 0, winVariation = 0;
  std::string name;  // the catalog's "name" of a numbered level; empty when left out
};

// The most stickmen a level file may hold: far above the largest crowd of the campaign, and
// low enough that a level always loads and plays at speed.
constexpr size_t MAX_LEVEL_ENEMIES = 64;

struct LevelCatalog {
  std::vector<LevelEntry> levels;
  std::optional<LevelEntry> idle, arena;
};

// Loads and validates the catalog in `dir`; false with `error` set on the first problem.
// Never throws, whatever the files hold; a level file is named by its plain file name in the
// catalog and must be a regular file of at most 1 MiB.
bool LoadLevelCatalog(const std::string& dir, LevelCatalog* out, std::string* error);
bool LoadLevelFile(const std::string& path, LevelData* out, std::string* error);
// The same from text already read: the catalog's own text (its levels still come from `dir`),
// and one level's text, reported under `path`.
bool ParseLevelCatalog(const std::string& text, const std::string& dir, LevelCatalog* out, std::string* error);
bool ParseLevelText(const std::string& text, const std::string& path, LevelData* out, std::string* error);
// The levels folder of the assets folder (see AssetsDir).
std::string DefaultLevelsDir();

}  // namespace fb
