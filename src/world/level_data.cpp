#include "world/level_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "world/json_text.h"
#include "world/stickman_templates.h"
#include "platform/core/assets_dir.h"
#include "platform/core/log.h"

namespace fb {

namespace {

using nlohmann::json;

const char* INTRO_MODES[] = {"Random", "FromSideToSideThroughBottom", "FromSideToSideThroughTop"};
// Far above any real level file; a bigger one is a mistake (or not a level at all).
constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

// A path as it may appear in an error: file names come from the catalog, so they are text of
// the file and are escaped like it.
std::string ShownPath(const std::string& path) { return EscapeForLog(path, 4096); }

std::string KindList() {
  std::string s;
  for (int i = 0; i < ENEMY_KIND_COUNT; ++i) s += (i ? ", " : "") + std::string(EnemyKindName(static_cast<EnemyKind>(i)));
  return s;
}

struct Reader {
  std::string file;  // as shown in errors
  std::string* error;
  bool Fail(const std::string& field, const std::string& expected) {
    *error = file + ": field '" + field + "': expected " + expected;
    return false;
  }
  bool Number(const json& j, const std::string& field, float* out, float lo, float hi) {
    if (!j.is_number()) return Fail(field, "a number");
    // Range-checked as a double: a huge number has no float to become.
    const double v = j.get<double>();
    if (!(v >= lo && v <= hi)) return Fail(field, "a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    *out = static_cast<float>(v);
    return true;
  }
  bool Int(const json& j, const std::string& field, int* out, int lo, int hi) {
    if (!j.is_number_integer()) return Fail(field, "an integer");
    // An unsigned number above the signed range would wrap round when read as signed.
    const bool inRange = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi) &&
                                                      j.get<std::uint64_t>() >= static_cast<std::uint64_t>(std::max(lo, 0))
                                                : j.get<std::int64_t>() >= lo && j.get<std::int64_t>() <= hi;
    if (!inRange) return Fail(field, "an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
    *out = static_cast<int>(j.get<std::int64_t>());
    return true;
  }
  // A text field that may be left out (then `def`).
  bool OptionalText(const json& obj, const char* key, const std::string& field, std::string* out, const char* def) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      *out = def;
      return true;
    }
    if (!it->is_string()) return Fail(field, "a text");
    *out = it->get<std::string>();
    return true;
  }
  bool Colour(const json& j, const std::string& field, Color* out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return Fail(field, "a colour [r, g, b] or [r, g, b, a]");
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i)
      if (!Number(j[i], field + "[" + std::to_string(i) + "]", &c[i], 0, 1)) return false;
    *out = Color(c[0], c[1], c[2], c[3]);
    return true;
  }
  bool Vec3(const json& j, const std::string& field, glm::vec3* out) {
    if (!j.is_array() || j.size() != 3) return Fail(field, "a position [x, y, z]");
    for (int i = 0; i < 3; ++i)
      if (!Number(j[i], field + "[" + std::to_string(i) + "]", &(*out)[i], -1000, 1000)) return false;
    return true;
  }
  const json* Need(const json& obj, const std::string& key) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      Fail(key, "to be present");
      return nullptr;
    }
    return &*it;
  }
};

// A catalog names its level files by plain name, inside the levels folder: a path could
// reach any file on the machine.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool Entry(Reader& r, const json& j, const std::string& field, const std::string& dir, bool rewards, LevelEntry* out) {
  if (!j.is_object()) return r.Fail(field, "an object with \"file\"");
  auto file = j.find("file");
  if (file == j.end() || !file->is_string()) return r.Fail(field + ".file", "a level file name");
  if (!IsPlainFileName(file->get<std::string>()))
    return r.Fail(field + ".file", "the name of a file in the levels folder, not a path");
  if (!r.Int(j.value("energyCost", json(0)), field + ".energyCost", &out->energyCost, 0, 200)) return false;
  if (!r.OptionalText(j, "name", field + ".name", &out->name, "")) return false;
  if (rewards) {
    if (!j.contains("winBase")) return r.Fail(field + ".winBase", "to be present");
    if (!r.Int(j["winBase"], field + ".winBase", &out->winBase, 0, 1000000)) return false;
    if (!r.Int(j.value("winVariation", json(0)), field + ".winVariation", &out->winVariation, 0, out->winBase)) return false;
  }
  return LoadLevelFile(dir + "/" + file->get<std::string>(), &out->level, r.error);
}

// The parts several levels share: looks (the six colours), arenas and camera rigs, each
// under a name in shared.json beside the level files. A level names one with "look",
// "arena" or "camera" given as text; its own fields go over a shared look's colours, and its
// own startCameraPositionIndex over a shared rig's.
constexpr const char* SHARED_FILE = "shared.json";

bool ResolveShared(Reader& r, const std::string& levelPath, json* level) {
  const bool wantsShared = (level->contains("look") && (*level)["look"].is_string()) ||
                           (level->contains("arena") && (*level)["arena"].is_string()) ||
                           (level->contains("camera") && (*level)["camera"].is_string());
  if (level->contains("look") && !(*level)["look"].is_string()) return r.Fail("look", "the name of a look in shared.json");
  if (!wantsShared) return true;
  const std::string sharedPath = (std::filesystem::path(levelPath).parent_path() / SHARED_FILE).string();
  std::string text, readError;
  json shared;
  const bool haveShared = ReadTextFile(sharedPath, MAX_FILE_BYTES, &text, &readError) &&
                          ParseJsonObject(text, ShownPath(sharedPath), &shared, &readError);
  // Looks up (*level)[key] in shared[group]; `apply` takes the found object.
  auto lookUp = [&](const char* key, const char* group, auto apply) {
    if (!level->contains(key) || !(*level)[key].is_string()) return true;
    const std::string name = (*level)[key].get<std::string>();
    if (!haveShared) return r.Fail(key, std::string("the name of one of the ") + group + " in shared.json, which failed: " + readError);
    const json* table = shared.contains(group) && shared[group].is_object() ? &shared[group] : nullptr;
    if (!table || !table->contains(name) || !(*table)[name].is_object()) {
      std::string names;
      if (table)
        for (auto it = table->begin(); it != table->end(); ++it) names += (names.empty() ? "" : ", ") + it.key();
      return r.Fail(key, std::string("the name of one of the ") + group + " in shared.json" +
                             (names.empty() ? "" : " (" + EscapeForLog(names, 400) + ")"));
    }
    apply((*table)[name]);
    return true;
  };
  const bool ok =
      lookUp("look", "looks", [&](const json& look) {
        for (auto it = look.begin(); it != look.end(); ++it)
          if (!level->contains(it.key())) (*level)[it.key()] = it.value();
      }) &&
      lookUp("arena", "arenas", [&](const json& arena) { (*level)["arena"] = arena; }) &&
      lookUp("camera", "cameras", [&](const json& rig) {
        if (rig.contains("startCameraPositionIndex") && !level->contains("startCameraPositionIndex"))
          (*level)["startCameraPositionIndex"] = rig["startCameraPositionIndex"];
        (*level)["camera"] = rig;
      });
  return ok;
}

}  // namespace

bool LoadLevelFile(const std::string& path, LevelData* out, std::string* error) {
  std::string text;
  if (!ReadTextFile(path, MAX_FILE_BYTES, &text, error)) return false;
  return ParseLevelText(text, path, out, error);
}

bool ParseLevelText(const std::string& text, const std::string& path, LevelData* out, std::string* error) {
  json j;
  if (!ParseJsonObject(text, ShownPath(path), &j, error)) return false;
  Reader r{ShownPath(path), error};
  if (!ResolveShared(r, path, &j)) return false;
  LevelData d;
  d.file = path;
  const std::pair<const char*, Color*> colours[] = {{"iceColor", &d.iceColor},
                                                   {"wallColor", &d.wallColor},
                                                   {"enemyShadowColor", &d.enemyShadowColor},
                                                   {"playerShadowColor", &d.playerShadowColor},
                                                   {"skyTop", &d.skyTop},
                                                   {"skyBottom", &d.skyBottom}};
  for (auto& [key, c] : colours) {
    const json* v = r.Need(j, key);
    if (!v || !r.Colour(*v, key, c)) return false;
  }
  if (!r.Int(j.value("startCameraPositionIndex", json(0)), "startCameraPositionIndex", &d.startCameraPositionIndex, 0, 16))
    return false;
  std::string intro;
  if (!r.OptionalText(j, "introMode", "introMode", &intro, "Random")) return false;
  d.introModeType = -1;
  for (int i = 0; i < 3; ++i)
    if (intro == INTRO_MODES[i]) d.introModeType = i;
  if (d.introModeType < 0) return r.Fail("introMode", "Random, FromSideToSideThroughBottom or FromSideToSideThroughTop");
  const json* arena = r.Need(j, "arena");
  if (!arena) return false;
  if (!arena->is_object()) return r.Fail("arena", "an object");
  if (!r.Number(arena->value("halfWidth", json(6)), "arena.halfWidth", &d.halfWidth, 1.5f, 50)) return false;
  if (!r.Number(arena->value("halfLength", json(8)), "arena.halfLength", &d.halfLength, 2, 50)) return false;
  if (!r.Number(arena->value("wallHeight", json(1)), "arena.wallHeight", &d.wallHeight, 0.2f, 10)) return false;
  const json sides = arena->value("sides", json("walls"));
  if (sides != "walls" && sides != "rails") return r.Fail("arena.sides", "\"walls\" or \"rails\"");
  d.railedSides = sides == "rails";
  const json* camera = r.Need(j, "camera");
  if (!camera) return false;
  if (!camera->is_object()) return r.Fail("camera", "an object with \"triggers\"");
  const json* triggers = r.Need(*camera, "triggers");
  if (!triggers) return r.Fail("camera.triggers", "to be present");
  if (!triggers->is_array() || triggers->empty()) return r.Fail("camera.triggers", "a non-empty list of camera triggers");
  for (size_t i = 0; i < triggers->size(); ++i) {
    const json& t = (*triggers)[i];
    const std::string field = "camera.triggers[" + std::to_string(i) + "]";
    if (!t.is_object()) return r.Fail(field, "an object with \"center\", \"size\" and \"cameraPosition\"");
    LevelCameraTriggerData ct;
    for (auto [key, out] : {std::pair<const char*, glm::vec3*>{"center", &ct.center}, {"size", &ct.size},
                            {"cameraPosition", &ct.cameraPosition}}) {
      auto it = t.find(key);
      if (it == t.end()) return r.Fail(field + "." + key, "to be present");
      if (!r.Vec3(*it, field + "." + key, out)) return false;
    }
    if (ct.size.x <= 0 || ct.size.y <= 0 || ct.size.z <= 0) return r.Fail(field + ".size", "three positive lengths");
    // The rig reads the list order as the order along the arena, so a trigger out of order
    // would send the camera the wrong way.
    if (!d.cameraTriggers.empty() && ct.center.z <= d.cameraTriggers.back().center.z)
      return r.Fail(field + ".center", "a z beyond the previous trigger's");
    d.cameraTriggers.push_back(ct);
  }
  if (d.startCameraPositionIndex >= static_cast<int>(d.cameraTriggers.size()))
    return r.Fail("startCameraPositionIndex", "the index of one of the camera triggers");
  // Leaving the last trigger forward never selects its position, so only a start there uses
  // it; a different position anywhere else would never be seen.
  const size_t last = d.cameraTriggers.size() - 1;
  if (last > 0 && d.startCameraPositionIndex != static_cast<int>(last) &&
      d.cameraTriggers[last].cameraPosition != d.cameraTriggers[last - 1].cameraPosition)
    return r.Fail("camera.triggers[" + std::to_string(last) + "].cameraPosition",
                  "the previous trigger's position, or startCameraPositionIndex " + std::to_string(last) +
                      ": the last trigger's own position is only ever the start");
  if (j.contains("spawnArea")) {
    const json& a = j["spawnArea"];
    if (!a.is_object()) return r.Fail("spawnArea", "an object");
    LevelSpawnAreaData s;
    const std::pair<const char*, float*> fields[] = {{"minX", &s.minX}, {"maxX", &s.maxX}, {"minZ", &s.minZ},
                                                     {"maxZ", &s.maxZ}, {"bandWidth", &s.bandWidth},
                                                     {"particleSystemHeightOffset", &s.particleSystemHeightOffset}};
    for (auto& [key, out] : fields) {
      if (!a.contains(key)) continue;
      if (!r.Number(a[key], std::string("spawnArea.") + key, out, -100, 100)) return false;
    }
    if (!(s.minX < s.maxX)) return r.Fail("spawnArea.maxX", "a number above minX");
    if (!(s.minZ < s.maxZ)) return r.Fail("spawnArea.maxZ", "a number above minZ");
    if (!(s.bandWidth > 0 && s.bandWidth <= s.maxZ - s.minZ)) return r.Fail("spawnArea.bandWidth", "a width from above 0 to maxZ - minZ");
    if (std::max(std::abs(s.minX), std::abs(s.maxX)) >= d.halfWidth ||
        std::max(std::abs(s.minZ), std::abs(s.maxZ)) >= d.halfLength)
      return r.Fail("spawnArea", "an area inside the arena walls");
    d.spawnArea = s;
  }
  const json* enemies = r.Need(j, "enemies");
  if (!enemies) return false;
  if (!enemies->is_array()) return r.Fail("enemies", "a list of stickmen");
  for (size_t i = 0; i < enemies->size(); ++i) {
    const json& e = (*enemies)[i];
    const std::string field = "enemies[" + std::to_string(i) + "]";
    if (!e.is_object()) return r.Fail(field, "an object");
    LevelEnemyData en;
    if (!r.OptionalText(e, "kind", field + ".kind", &en.kind, "")) return false;
    if (EnemyKind k; !EnemyKindNamed(en.kind, &k)) return r.Fail(field + ".kind", "an enemy kind: " + KindList());
    const json* pos = r.Need(e, "position");
    if (!pos) return r.Fail(field + ".position", "to be present");
    if (!r.Vec3(*pos, field + ".position", &en.position)) return false;
    if (std::abs(en.position.x) >= d.halfWidth || std::abs(en.position.z) >= d.halfLength)
      return r.Fail(field + ".position", "a place inside the arena walls");
    if (!r.Number(e.value("facing", json(180)), field + ".facing", &en.facing, -360, 360)) return false;
    if (!e.value("listed", json(true)).is_boolean()) return r.Fail(field + ".listed", "true or false");
    en.listed = e.value("listed", true);
    d.enemies.push_back(en);
  }
  *out = std::move(d);
  return true;
}

bool LoadLevelCatalog(const std::string& dir, LevelCatalog* out, std::string* error) {
  std::string text;
  if (!ReadTextFile(dir + "/index.json", MAX_FILE_BYTES, &text, error)) return false;
  return ParseLevelCatalog(text, dir, out, error);
}

bool ParseLevelCatalog(const std::string& text, const std::string& dir, LevelCatalog* out, std::string* error) {
  const std::string path = dir + "/index.json";
  json j;
  if (!ParseJsonObject(text, ShownPath(path), &j, error)) return false;
  Reader r{ShownPath(path), error};
  LevelCatalog c;
  const json* levels = r.Need(j, "levels");
  if (!levels) return false;
  if (!levels->is_array() || levels->empty()) return r.Fail("levels", "a non-empty list of numbered levels");
  for (size_t i = 0; i < levels->size(); ++i) {
    LevelEntry e;
    if (!Entry(r, (*levels)[i], "levels[" + std::to_string(i) + "]", dir, true, &e)) return false;
    bool anyListed = false;
    for (auto& en : e.level.enemies) anyListed |= en.listed;
    if (!anyListed) {
      *error = ShownPath(e.level.file) + ": field 'enemies': expected at least one listed enemy (a numbered level is won by their deaths)";
      return false;
    }
    c.levels.push_back(std::move(e));
  }
  for (const char* mode : {"idle", "arena"}) {
    if (!j.contains(mode)) continue;
    LevelEntry e;
    if (!Entry(r, j[mode], mode, dir, false, &e)) return false;
    if (!e.level.spawnArea) {
      *error = ShownPath(e.level.file) + ": field 'spawnArea': expected to be present (the " + mode + " level spawns into it)";
      return false;
    }
    (std::string(mode) == "idle" ? c.idle : c.arena) = std::move(e);
  }
  *out = std::move(c);
  return true;
}

std::string DefaultLevelsDir() { return AssetsDir() + "/levels"; }

}  // namespace fb
