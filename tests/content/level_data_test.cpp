// The level files: the shipped catalog loads, and each kind of mistake in a level file is
// refused with the file and the field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/level_data.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Loads the real catalog from the default directory, then checks the parts the game relies on: a
// camera trigger in each listed level, and a usable spawn area and an energy cost for the idle and
// arena entries.
TEST(LevelCatalog, ShippedLevelsLoadWithCameraAndSpawnAreas) {
  LevelCatalog c;
  std::string error;
  ASSERT_TRUE(LoadLevelCatalog(DefaultLevelsDir(), &c, &error)) << error;
  ASSERT_FALSE(c.levels.empty());
  // Both entries are optional values dereferenced in the loop below, so the test has to stop here
  // if either is absent.
  ASSERT_TRUE(c.idle && c.arena);
  for (const LevelEntry& e : c.levels) {
    ASSERT_FALSE(e.level.cameraTriggers.empty()) << e.level.file;
    EXPECT_LT(e.level.startCameraPositionIndex, static_cast<int>(e.level.cameraTriggers.size()));
  }
  for (const LevelEntry* e : {&*c.idle, &*c.arena}) {
    ASSERT_TRUE(e->level.spawnArea) << e->level.file;
    // Where exactly the spawn points fall is checked against the walls and the camera by
    // the spawning tests; here the area must make a grid at all.
    const LevelSpawnAreaData& a = *e->level.spawnArea;
    EXPECT_LT(a.minX, a.maxX) << e->level.file;
    EXPECT_GT(a.bandWidth, 0) << e->level.file;
    // Equality is allowed: an area exactly one band deep still holds one band.
    EXPECT_LE(a.minZ + a.bandWidth, a.maxZ) << e->level.file;
    EXPECT_GT(e->energyCost, 0);
  }
}

// The baseline that each bad case spoils in one place. Its numbers leave little slack: with
// halfWidth 5 a maxX of 6 lies outside the walls, with maxZ 7 a minZ of 7 leaves no depth, and the
// 15 units from -8 to 7 cannot hold a band of 20.
json ValidLevel() {
  return json::parse(R"({
    "iceColor": [0.8, 0.9, 1], "wallColor": [0.3, 0.4, 0.6], "enemyShadowColor": [0, 0, 0, 0.3],
    "playerShadowColor": [0, 0, 0, 0.4], "skyTop": [0.5, 0.7, 0.9], "skyBottom": [0.9, 0.9, 1],
    "arena": {"halfWidth": 5, "halfLength": 9, "wallHeight": 1},
    "camera": {"triggers": [{"center": [0, 1, 0], "size": [10, 3, 18], "cameraPosition": [0, 40, -25]}]},
    "spawnArea": {"minX": -4, "maxX": 4, "minZ": -8, "maxZ": 7, "bandWidth": 2},
    "enemies": [{"kind": "StillDummy", "position": [0, 0.6, 3]}]
  })");
}

// One mistake: spoil edits a fresh valid level in place, and field is the text the error must
// contain. The quotes are part of it, so 'camera' does not match a message about
// 'camera.triggers'.
struct BadLevel {
  const char* what;
  std::function<void(json&)> spoil;
  const char* field;
};

TEST(LevelFile, MistakesAreRefusedWithTheField) {
  const test::TempDir dir("levels");
  const BadLevel cases[] = {
      {"no camera", [](json& j) { j.erase("camera"); }, "'camera'"},
      {"no triggers", [](json& j) { j["camera"]["triggers"] = json::array(); }, "'camera.triggers'"},
      {"trigger without a camera position", [](json& j) { j["camera"]["triggers"][0].erase("cameraPosition"); },
       "'camera.triggers[0].cameraPosition'"},
      {"flat trigger", [](json& j) { j["camera"]["triggers"][0]["size"] = {10, 0, 18}; }, "'camera.triggers[0].size'"},
      {"triggers out of order along z",
       [](json& j) {
         // A copy, not a reference, since push_back may move the array's elements. Centre z -4
         // comes after 0, which breaks the ascending order.
         json t = j["camera"]["triggers"][0];
         t["center"] = {0, 1, -4};
         j["camera"]["triggers"].push_back(t);
       },
       "'camera.triggers[1].center'"},
      {"last camera position never reachable",
       [](json& j) {
         // Centre z 4 keeps the order valid, leaving the camera position as the only mistake.
         // Leaving the last trigger forward selects no position, so one listed only there, -20
         // against the previous -25, would never be used.
         json t = j["camera"]["triggers"][0];
         t["center"] = {0, 1, 4};
         t["cameraPosition"] = {0, 40, -20};
         j["camera"]["triggers"].push_back(t);
       },
       "'camera.triggers[1].cameraPosition'"},
      {"start camera past the triggers", [](json& j) { j["startCameraPositionIndex"] = 1; }, "'startCameraPositionIndex'"},
      {"spawn area outside the walls", [](json& j) { j["spawnArea"]["maxX"] = 6; }, "'spawnArea'"},
      {"empty spawn area", [](json& j) { j["spawnArea"]["minZ"] = 7; }, "'spawnArea.maxZ'"},
      {"band wider than the area", [](json& j) { j["spawnArea"]["bandWidth"] = 20; }, "'spawnArea.bandWidth'"},
      {"unknown enemy", [](json& j) { j["enemies"][0]["kind"] = "Dragon"; }, "'enemies[0].kind'"},
      {"enemy behind a wall", [](json& j) { j["enemies"][0]["position"] = {0, 0.6, 12}; }, "'enemies[0].position'"},
  };
  {
    // The unspoiled level must load first, or the refusals below could come from the baseline
    // itself. The temporary stream closes at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(dir / "good.json") << ValidLevel().dump();
    LevelData d;
    std::string error;
    ASSERT_TRUE(LoadLevelFile((dir / "good.json").string(), &d, &error)) << error;
    ASSERT_EQ(d.cameraTriggers.size(), 1u);
    EXPECT_EQ(d.cameraTriggers[0].cameraPosition, glm::vec3(0, 40, -25));
  }
  for (const BadLevel& c : cases) {
    json j = ValidLevel();
    c.spoil(j);
    const fs::path file = dir / "bad.json";
    // Opening the stream truncates the file, so nothing of the previous case remains.
    std::ofstream(file) << j.dump();
    LevelData d;
    std::string error;
    EXPECT_FALSE(LoadLevelFile(file.string(), &d, &error)) << c.what;
    EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("bad.json"), std::string::npos) << c.what << ": " << error;
  }
}

TEST(LevelCatalog, IdleLevelWithoutSpawnAreaIsRefused) {
  const test::TempDir dir("catalog");
  json level = ValidLevel();
  std::ofstream(dir / "one.json") << level.dump();
  // Erased only after one.json is written, so the ordinary level keeps its spawn area and the idle
  // one alone lacks it.
  level.erase("spawnArea");
  std::ofstream(dir / "idle.json") << level.dump();
  std::ofstream(dir / "index.json")
      << R"({"levels": [{"file": "one.json", "winBase": 100}], "idle": {"file": "idle.json", "energyCost": 5}})";
  LevelCatalog c;
  std::string error;
  EXPECT_FALSE(LoadLevelCatalog(dir.String(), &c, &error));
  EXPECT_NE(error.find("'spawnArea'"), std::string::npos) << error;
}

}  // namespace
}  // namespace fb
