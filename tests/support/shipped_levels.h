#pragma once
// The shipped rounds a test can choose: every numbered level, or only the first of each
// arrangement of arena and camera rig (levels that share both look at the fight alike), with
// the idle and the arena level after them.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "world/level_data.h"
#include "session/game_session.h"

namespace fb::test {

struct ShippedRound {
  std::string name;
  int type, index;  // level type and level index, as stored
  const LevelData* level;
};

inline const LevelCatalog& ShippedCatalog() {
  static const LevelCatalog catalog = [] {
    LevelCatalog c;
    std::string error;
    EXPECT_TRUE(LoadLevelCatalog(DefaultLevelsDir(), &c, &error)) << error;
    return c;
  }();
  return catalog;
}

inline std::vector<ShippedRound> ShippedRounds(bool distinctArenasOnly) {
  const LevelCatalog& c = ShippedCatalog();
  std::vector<ShippedRound> out;
  std::map<std::vector<float>, bool> seen;
  auto shape = [](const LevelData& d) {
    std::vector<float> key{d.halfWidth, d.halfLength, d.wallHeight, static_cast<float>(d.railedSides),
                           static_cast<float>(d.startCameraPositionIndex)};
    for (const LevelCameraTriggerData& t : d.cameraTriggers)
      for (const glm::vec3& v : {t.center, t.size, t.cameraPosition}) key.insert(key.end(), {v.x, v.y, v.z});
    return key;
  };
  for (size_t i = 0; i < c.levels.size(); ++i) {
    const LevelData& d = c.levels[i].level;
    if (distinctArenasOnly && !seen.emplace(shape(d), true).second) continue;
    out.push_back({GameSession::GetLevelName(static_cast<int>(i)), 0, static_cast<int>(i), &d});
  }
  if (c.idle) out.push_back({"idle", 1, 0, &c.idle->level});
  if (c.arena) out.push_back({"arena", 2, 0, &c.arena->level});
  return out;
}

}  // namespace fb::test
