// The level files: the shipped catalog loads, and each kind of mistake in a level file is
// refused with the file and the field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "world/level_data.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(LevelCatalog, ShippedLevelsLoadWithCameraAndSpawnAreas) {
  LevelCatalog c;
  std::string error;
  ASSERT_TRUE(LoadLevelCatalog(DefaultLevelsDir(), &c, &error)) << error;
  ASSERT_FALSE(c.levels.empty());
  // Both are optional in the catalog, and the loop further down dereferences them, so a missing
  // one has to end the test here.
  ASSERT_TRUE(c.idle && c.arena);
  for (const LevelEntry& e : c.levels) {
    ASSERT_FALSE(e.level.cameraTriggers.empty()) << e.level.file;
    // The start index points into the level's own triggers: with one trigger, 1 is already out of
    // range.
    EXPECT_LT(e.level.startCameraPositionIndex, static_cast<int>(e.level.cameraTriggers.size()));
  }
  for (const LevelEntry* e : {&*c.idle, &*c.arena}) {
    ASSERT_TRUE(e->level.spawnArea) << e->level.file;
    // Where exactly the spawn points fall is checked against the walls and the camera by
    // the spawning tests; here the area must make a grid at all.
    const LevelSpawnAreaData& a = *e->level.spawnArea;
    EXPECT_LT(a.minX, a.maxX) << e->level.file;
    EXPECT_GT(a.bandWidth, 0) << e->level.file;
    // At least one whole band has to fit between minZ and maxZ. With the values of ValidLevel(),
    // -8 + 2 = -6 lies well under 7.
    EXPECT_LE(a.minZ + a.bandWidth, a.maxZ) << e->level.file;
    EXPECT_GT(e->energyCost, 0);
  }
}

// The baseline that the tests below change one thing at a time. Its parts depend on each other:
// the spawn area and the enemy have to stay inside the arena's half sizes of 5 and 9, so changing
// one number here can make several cases fail for another reason than the one they name.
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

// One mistake: `spoil` edits a fresh copy of ValidLevel(), and `field` is text the error has to
// contain. The quotes are part of it, so 'camera' isn't satisfied by an error about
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
         // A copy, so changing its centre leaves the first trigger alone. The centres then run
         // from z 0 to -4, and the second one is named as out of order.
         json t = j["camera"]["triggers"][0];
         t["center"] = {0, 1, -4};
         j["camera"]["triggers"].push_back(t);
       },
       "'camera.triggers[1].center'"},
      {"last camera position never reachable",
       [](json& j) {
         // Here the centres rise from z 0 to 4, so the order rule is met and the refusal has to
         // come from the camera position.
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
    // The stream is a temporary that closes at the end of the statement, so the whole text is on
    // disk before the loader opens the file.
    std::ofstream(dir / "good.json") << ValidLevel().dump();
    LevelData d;
    std::string error;
    // The untouched level has to load first. Otherwise each case below could be refused for a
    // fault in the baseline and prove nothing.
    ASSERT_TRUE(LoadLevelFile((dir / "good.json").string(), &d, &error)) << error;
    ASSERT_EQ(d.cameraTriggers.size(), 1u);
    EXPECT_EQ(d.cameraTriggers[0].cameraPosition, glm::vec3(0, 40, -25));
  }
  for (const BadLevel& c : cases) {
    json j = ValidLevel();
    c.spoil(j);
    const fs::path file = dir / "bad.json";
    std::ofstream(file) << j.dump();
    // New for each case, so an error left by the case before can't satisfy the searches below.
    LevelData d;
    std::string error;
    EXPECT_FALSE(LoadLevelFile(file.string(), &d, &error)) << c.what;
    EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("bad.json"), std::string::npos) << c.what << ": " << error;
  }
}

// Spawn areas are optional in a level file but required of the idle level. The numbered level
// keeps its area, so only the idle one can cause the refusal.
TEST(LevelCatalog, IdleLevelWithoutSpawnAreaIsRefused) {
  const test::TempDir dir("catalog");
  json level = ValidLevel();
  // Written before the area is erased, since both files come from the same object.
  std::ofstream(dir / "one.json") << level.dump();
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

namespace fb {
namespace {

// A shared.json with one look, one arena and one camera rig, and a level that names them.
json SharedParts() {
  // The parts are lifted from ValidLevel(), so a level that names them should load to the same
  // values as one that spells them out.
  json level = ValidLevel();
  json look = json::object();
  for (const char* k : {"iceColor", "wallColor", "enemyShadowColor", "playerShadowColor", "skyTop", "skyBottom"})
    look[k] = level[k];
  // Nested pairs of a string and a value become JSON objects: looks.frost, arenas.hall and
  // cameras.rig. The rig carries the start index along with its triggers.
  return {{"looks", {{"frost", look}}},
          {"arenas", {{"hall", level["arena"]}}},
          {"cameras", {{"rig", {{"startCameraPositionIndex", 0}, {"triggers", level["camera"]["triggers"]}}}}}};
}

json LevelByName() {
  json j = ValidLevel();
  // The level's own colours have to go, because they would override the look and hide whether it
  // was applied at all.
  for (const char* k : {"iceColor", "wallColor", "enemyShadowColor", "playerShadowColor", "skyTop", "skyBottom"}) j.erase(k);
  j["look"] = "frost";
  j["arena"] = "hall";
  j["camera"] = "rig";
  return j;
}

TEST(LevelFile, SharedLooksArenasAndCameraRigsAreTakenByName) {
  const test::TempDir dir("shared");
  // The loader is given only the level's path, so shared.json has to lie in the same folder.
  std::ofstream(dir / "shared.json") << SharedParts().dump();
  json own = LevelByName();
  own["skyTop"] = {0.1, 0.2, 0.3};  // a level's own colour goes over its look's
  std::ofstream(dir / "named.json") << own.dump();
  std::ofstream(dir / "inline.json") << ValidLevel().dump();
  LevelData named, inlined;
  std::string error;
  ASSERT_TRUE(LoadLevelFile((dir / "named.json").string(), &named, &error)) << error;
  ASSERT_TRUE(LoadLevelFile((dir / "inline.json").string(), &inlined, &error)) << error;
  EXPECT_EQ(named.halfWidth, inlined.halfWidth);
  EXPECT_EQ(named.halfLength, inlined.halfLength);
  // Ends the test on a mismatch, before the first trigger of each is read.
  ASSERT_EQ(named.cameraTriggers.size(), inlined.cameraTriggers.size());
  EXPECT_EQ(named.cameraTriggers[0].cameraPosition, inlined.cameraTriggers[0].cameraPosition);
  EXPECT_EQ(named.iceColor, inlined.iceColor);
  // The look says 0.5, 0.7, 0.9, so this value can only come from the level itself, while iceColor
  // above comes from the look.
  EXPECT_EQ(named.skyTop, Color(0.1f, 0.2f, 0.3f));
}

// A bad value inside a shared part is reported under the path it has in the level, such as
// 'arena.halfWidth', without the part's name. Only a shared.json that can't be read or parsed is
// reported as that file's own error.
TEST(LevelFile, ASharedPartThatIsNotThereIsRefusedWithItsField) {
  const struct {
    const char* what;
    std::function<void(json& shared, json& level)> spoil;
    const char* says;
  } cases[] = {
      {"unknown arena", [](json&, json& l) { l["arena"] = "cellar"; }, "field 'arena': expected the name of one of the arenas in shared.json (hall)"},
      {"unknown rig", [](json&, json& l) { l["camera"] = "crane"; }, "field 'camera'"},
      {"unknown look", [](json&, json& l) { l["look"] = "neon"; }, "field 'look'"},
      {"look that is not a name", [](json&, json& l) { l["look"] = 3; }, "field 'look'"},
      {"no shared file", [](json& s, json&) { s = nullptr; }, "shared.json: cannot be read"},
      {"bad value in a shared arena", [](json& s, json&) { s["arenas"]["hall"]["halfWidth"] = 0.5; }, "field 'arena.halfWidth'"},
      {"misspelt key in a shared arena", [](json& s, json&) { s["arenas"]["hall"]["halfWidht"] = 5; },
       "field 'arena.halfWidht': not a key"},
      // Text, not JSON: written as it stands. The error is shared.json's own.
      {"broken shared file", [](json& s, json&) { s = "{\"looks\": {\n  \"frost\": [1,}}"; },
       "shared.json: not valid JSON: line 2"},
  };
  for (const auto& c : cases) {
    // A new folder for each case: in a reused one, the case without a shared file would find the
    // shared.json of the case before.
    const test::TempDir dir("shared-bad");
    json shared = SharedParts(), level = LevelByName();
    c.spoil(shared, level);
    if (shared.is_string()) std::ofstream(dir / "shared.json") << shared.get<std::string>();
    else if (!shared.is_null()) std::ofstream(dir / "shared.json") << shared.dump();
    std::ofstream(dir / "level.json") << level.dump();
    LevelData d;
    std::string error;
    EXPECT_FALSE(LoadLevelFile((dir / "level.json").string(), &d, &error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace fb
