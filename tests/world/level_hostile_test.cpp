// Level and catalog files written by a careless or hostile hand: every field of the wrong JSON
// type, missing, out of every range, a file name that is a path or a folder, broken JSON. Each
// is refused with the file and the field named, and nothing throws.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/level_data.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::TempDir;

json ValidLevel() {
  return json::parse(R"({
    "iceColor": [0.8, 0.9, 1], "wallColor": [0.3, 0.4, 0.6], "enemyShadowColor": [0, 0, 0, 0.3],
    "playerShadowColor": [0, 0, 0, 0.4], "skyTop": [0.5, 0.7, 0.9], "skyBottom": [0.9, 0.9, 1],
    "startCameraPositionIndex": 0, "introMode": "Random",
    "arena": {"halfWidth": 5, "halfLength": 9, "wallHeight": 1},
    "camera": {"triggers": [{"center": [0, 1, 0], "size": [10, 3, 18], "cameraPosition": [0, 40, -25]}]},
    "spawnArea": {"minX": -4, "maxX": 4, "minZ": -7, "maxZ": 7, "bandWidth": 2, "particleSystemHeightOffset": 0},
    "enemies": [{"kind": "StillDummy", "position": [0, 0.6, 3], "facing": 180, "listed": true}]
  })");
}

// What a field holds, so that every JSON value of another type can be tried in it.
enum class Kind { Number, Integer, Text, Boolean, List, Object };

struct Field {
  const char* path;  // JSON pointer into ValidLevel()
  const char* name;  // as the error names it
  Kind kind;
  bool required;
};

const Field LEVEL_FIELDS[] = {
    {"/iceColor", "iceColor", Kind::List, true},
    {"/iceColor/0", "iceColor[0]", Kind::Number, true},
    {"/wallColor", "wallColor", Kind::List, true},
    {"/enemyShadowColor", "enemyShadowColor", Kind::List, true},
    {"/playerShadowColor", "playerShadowColor", Kind::List, true},
    {"/skyTop", "skyTop", Kind::List, true},
    {"/skyBottom/2", "skyBottom[2]", Kind::Number, true},
    {"/startCameraPositionIndex", "startCameraPositionIndex", Kind::Integer, false},
    {"/introMode", "introMode", Kind::Text, false},
    {"/arena", "arena", Kind::Object, true},
    {"/arena/halfWidth", "arena.halfWidth", Kind::Number, false},
    {"/arena/halfLength", "arena.halfLength", Kind::Number, false},
    {"/arena/wallHeight", "arena.wallHeight", Kind::Number, false},
    {"/camera", "camera", Kind::Object, true},
    {"/camera/triggers", "camera.triggers", Kind::List, true},
    {"/camera/triggers/0", "camera.triggers[0]", Kind::Object, true},
    {"/camera/triggers/0/center", "camera.triggers[0].center", Kind::List, true},
    {"/camera/triggers/0/size", "camera.triggers[0].size", Kind::List, true},
    {"/camera/triggers/0/cameraPosition/1", "camera.triggers[0].cameraPosition[1]", Kind::Number, true},
    {"/spawnArea", "spawnArea", Kind::Object, false},
    {"/spawnArea/minX", "spawnArea.minX", Kind::Number, false},
    {"/spawnArea/bandWidth", "spawnArea.bandWidth", Kind::Number, false},
    {"/spawnArea/particleSystemHeightOffset", "spawnArea.particleSystemHeightOffset", Kind::Number, false},
    {"/enemies", "enemies", Kind::List, true},
    {"/enemies/0", "enemies[0]", Kind::Object, true},
    {"/enemies/0/kind", "enemies[0].kind", Kind::Text, true},
    {"/enemies/0/position", "enemies[0].position", Kind::List, true},
    {"/enemies/0/position/2", "enemies[0].position[2]", Kind::Number, true},
    {"/enemies/0/facing", "enemies[0].facing", Kind::Number, false},
    {"/enemies/0/listed", "enemies[0].listed", Kind::Boolean, false},
};

// One value of every JSON type, and numbers beyond every range a field allows.
std::vector<json> AnyValues() {
  return {json(nullptr), json(true),  json(7),     json(-2),          json(2.5),
          json(1e300),   json(-1e300), json("x"), json(json::array()), json(json::object()),
          json(18446744073709551615ull)};
}

bool Fits(Kind kind, const json& v) {
  switch (kind) {
    case Kind::Number: return v.is_number();
    case Kind::Integer: return v.is_number_integer();
    case Kind::Text: return v.is_string();
    case Kind::Boolean: return v.is_boolean();
    case Kind::List: return v.is_array();
    case Kind::Object: return v.is_object();
  }
  return false;
}

struct Outcome {
  bool loaded = false;
  std::string error;
};

// Loads `text` as a level file; an exception would fail the test, not end it.
Outcome LoadLevelText(const TempDir& dir, const std::string& text) {
  const fs::path file = dir / "hostile.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  Outcome out;
  LevelData d;
  EXPECT_NO_THROW(out.loaded = LoadLevelFile(file.string(), &d, &out.error));
  return out;
}

TEST(HostileLevel, EveryFieldOfTheWrongTypeOrMissingIsANamedError) {
  TempDir dir("hostile-level");
  ASSERT_TRUE(LoadLevelText(dir, ValidLevel().dump()).loaded);
  for (const Field& f : LEVEL_FIELDS) {
    const json::json_pointer at(f.path);
    for (const json& value : AnyValues()) {
      json level = ValidLevel();
      level[at] = value;
      const Outcome o = LoadLevelText(dir, level.dump());
      // A value of the right type may still be fine (7 is a good half width), or be refused
      // for what it does to another field (the spawn area no longer inside the walls); one of
      // the wrong type is refused under its own name.
      const std::string named = Fits(f.kind, value) ? "hostile.json: field '" : "hostile.json: field '" + std::string(f.name);
      if (Fits(f.kind, value) && o.loaded) continue;
      EXPECT_FALSE(o.loaded) << f.name << " = " << value.dump();
      EXPECT_NE(o.error.find(named), std::string::npos) << f.name << " = " << value.dump() << ": " << o.error;
    }
    json level = ValidLevel();
    json& parent = level[at.parent_pointer()];
    if (parent.is_array()) continue;  // a list entry cannot be left out, only be of a wrong type
    parent.erase(at.back());
    const Outcome o = LoadLevelText(dir, level.dump());
    EXPECT_EQ(o.loaded, !f.required) << f.name << " left out: " << o.error;
    if (f.required) {
      EXPECT_NE(o.error.find(std::string("'") + f.name + "'"), std::string::npos) << f.name << ": " << o.error;
    }
  }
}

TEST(HostileLevel, BrokenJsonSaysWhereWithoutRawControlCharacters) {
  TempDir dir("hostile-json");
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"{\n  \"iceColor\": [1, 2 3]\n}", "line 2, column 21"},
      {"{\"a\": 1,}", "line 1, column"},
      {"", "not valid JSON"},
      {std::string("{\"a\x1b[2J\": \x01}"), "not valid JSON"},
      {"[1, 2]", "expected a JSON object"},
      {std::string(200000, '['), "line 1: nested deeper than 64"},
      // Valid JSON, but so deep that a copy of it would overflow the stack: refused unparsed.
      {"{\"iceColor\":\n" + std::string(250000, '[') + std::string(250000, ']') + "}", "line 2: nested deeper than 64"},
      {"{\"a\": \"[[[[\", \"b\": " + std::string(70, '[') + std::string(70, ']') + "}", "line 1: nested deeper"},
      // A number beyond a double names its line, column and field, like every other error.
      {"{\n  \"arena\": {\"halfWidth\": 1e999}\n}", "line 2, column 30: number overflow parsing '1e999' (field 'arena.halfWidth')"},
  };
  for (const auto& c : cases) {
    const Outcome o = LoadLevelText(dir, c.text);
    EXPECT_FALSE(o.loaded) << c.text.substr(0, 40);
    EXPECT_NE(o.error.find(c.says), std::string::npos) << o.error;
    EXPECT_TRUE(std::none_of(o.error.begin(), o.error.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        << o.error;
  }
}

// Keys the reader does not know (a misspelling would otherwise leave its field at the
// default), keys given twice, and more stickmen than a level may hold are refused by name.
TEST(HostileLevel, UnknownAndRepeatedKeysAndTooManyEnemiesAreNamed) {
  TempDir dir("hostile-keys");
  const std::string valid = ValidLevel().dump();
  auto with = [&](const std::function<void(json&)>& change) {
    json j = ValidLevel();
    change(j);
    return j.dump();
  };
  const struct {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"a misspelt optional key", with([](json& j) { j["enemies"][0]["lsited"] = false; }),
       "field 'enemies[0].lsited': not a key this file may hold (known here: facing, kind, listed, position)"},
      {"an unknown top-level key", with([](json& j) { j["colour"] = 1; }), "field 'colour': not a key"},
      {"an unknown key of a trigger", with([](json& j) { j["camera"]["triggers"][0]["centre"] = 1; }),
       "field 'camera.triggers[0].centre': not a key"},
      {"an unknown key of the spawn area", with([](json& j) { j["spawnArea"]["maxY"] = 1; }),
       "field 'spawnArea.maxY': not a key"},
      {"a key given twice", valid.substr(0, valid.size() - 1) + ",\"introMode\":\"Random\"}",
       "field 'introMode': given twice"},
      {"too many enemies", with([](json& j) {
         for (size_t i = 1; i <= MAX_LEVEL_ENEMIES; ++i) j["enemies"].push_back(j["enemies"][0]);
       }),
       "field 'enemies': expected at most 64 stickmen (there are 65)"},
  };
  for (const auto& c : cases) {
    const Outcome o = LoadLevelText(dir, c.text);
    EXPECT_FALSE(o.loaded) << c.what;
    EXPECT_NE(o.error.find(c.says), std::string::npos) << c.what << ": " << o.error;
  }
  // The second enemy's "facing" twice: the path says which object.
  std::string twice = with([](json& j) { j["enemies"].push_back(j["enemies"][0]); });
  twice.replace(twice.rfind("\"listed\""), 0, "\"facing\":90,");
  const Outcome o = LoadLevelText(dir, twice);
  EXPECT_NE(o.error.find("field 'enemies[1].facing': given twice"), std::string::npos) << o.error;
  EXPECT_TRUE(LoadLevelText(dir, with([](json& j) {
                for (size_t i = 1; i < MAX_LEVEL_ENEMIES; ++i) j["enemies"].push_back(j["enemies"][0]);
              })).loaded)
      << "exactly the most a level may hold";
}

// A levels folder with one good level, a sub-folder, and the catalog `index`.
Outcome LoadCatalog(const TempDir& dir, const json& index) {
  std::ofstream(dir / "one.json", std::ios::trunc) << ValidLevel().dump();
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "index.json", std::ios::trunc) << index.dump();
  Outcome out;
  LevelCatalog c;
  EXPECT_NO_THROW(out.loaded = LoadLevelCatalog(dir.String(), &c, &out.error));
  return out;
}

TEST(HostileCatalog, FileNamesThatAreNotPlainLevelFilesAndWrongTypesAreNamedErrors) {
  TempDir dir("hostile-catalog");
  auto withLevel = [](json entry) { return json{{"levels", json::array({entry})}}; };
  ASSERT_TRUE(LoadCatalog(dir, withLevel({{"file", "one.json"}, {"winBase", 10}})).loaded);
  const struct {
    const char* what;
    json index;
    const char* says;
  } cases[] = {
      {"an empty name", withLevel({{"file", ""}, {"winBase", 10}}), "'levels[0].file'"},
      {"the folder itself", withLevel({{"file", "."}, {"winBase", 10}}), "'levels[0].file'"},
      {"the parent folder", withLevel({{"file", ".."}, {"winBase", 10}}), "'levels[0].file'"},
      {"a path out of the folder", withLevel({{"file", "../../../../etc/passwd"}, {"winBase", 10}}), "'levels[0].file'"},
      {"an absolute path", withLevel({{"file", "/etc/passwd"}, {"winBase", 10}}), "'levels[0].file'"},
      {"a path into a sub-folder", withLevel({{"file", "folder/one.json"}, {"winBase", 10}}), "'levels[0].file'"},
      {"a name with a NUL", withLevel({{"file", std::string("one.json\0x", 10)}, {"winBase", 10}}), "'levels[0].file'"},
      {"a folder inside", withLevel({{"file", "folder"}, {"winBase", 10}}), "folder: cannot be read (is a directory)"},
      {"a missing file", withLevel({{"file", "two.json"}, {"winBase", 10}}), "two.json: cannot be read"},
      {"a name with control characters", withLevel({{"file", "a\x1b[31m.json"}, {"winBase", 10}}), "a\\x1b[31m.json"},
      {"a number for the name", withLevel({{"file", 3}, {"winBase", 10}}), "'levels[0].file'"},
      {"an entry that is a name", withLevel("one.json"), "'levels[0]'"},
      {"text for the cost", withLevel({{"file", "one.json"}, {"winBase", 10}, {"energyCost", "5"}}), "'levels[0].energyCost'"},
      {"a huge reward", withLevel({{"file", "one.json"}, {"winBase", 18446744073709551615ull}}), "'levels[0].winBase'"},
      {"a float reward", withLevel({{"file", "one.json"}, {"winBase", 1.5}}), "'levels[0].winBase'"},
      {"no reward", withLevel({{"file", "one.json"}}), "'levels[0].winBase'"},
      {"a variation of the wrong type", withLevel({{"file", "one.json"}, {"winBase", 10}, {"winVariation", json::array()}}),
       "'levels[0].winVariation'"},
      {"levels as an object", json{{"levels", json::object()}}, "'levels'"},
      {"no levels", json::object(), "'levels'"},
      {"an idle level that is a list",
       json{{"levels", json::array({{{"file", "one.json"}, {"winBase", 10}}})}, {"idle", json::array()}}, "'idle'"},
      {"an arena file that escapes",
       json{{"levels", json::array({{{"file", "one.json"}, {"winBase", 10}}})}, {"arena", {{"file", "../one.json"}}}},
       "'arena.file'"},
  };
  for (const auto& c : cases) {
    const Outcome o = LoadCatalog(dir, c.index);
    EXPECT_FALSE(o.loaded) << c.what;
    EXPECT_NE(o.error.find(c.says), std::string::npos) << c.what << ": " << o.error;
  }
}

TEST(HostileCatalog, ACatalogThatIsNotAFileIsRefused) {
  TempDir dir("hostile-index");
  fs::create_directories(dir / "index.json");
  LevelCatalog c;
  std::string error;
  EXPECT_FALSE(LoadLevelCatalog(dir.String(), &c, &error));
  EXPECT_NE(error.find("index.json: cannot be read (is a directory)"), std::string::npos) << error;
  EXPECT_FALSE(LoadLevelCatalog((dir / "missing").string(), &c, &error));
  EXPECT_NE(error.find("index.json: cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace fb
