#include "world/level_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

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

// Reads a file's fields, and remembers every field it looked for: the set of known keys is
// the set of keys read, so a key the game does not read (a misspelt "lsited") is refused by
// RefuseUnknownKeys, and a field added to the reader is known at once. Every key is read
// through At, Need, ValueOr or OptionalText.
struct Reader {
  std::string file;  // as shown in errors
  std::string* error;
  std::set<std::string> known;  // field paths looked for, present or not
  static std::string Path(const std::string& parent, const char* key) {
    return parent.empty() ? key : parent + "." + key;
  }
  // The member `key` of `obj` (whose field path is `parent`), or null.
  const json* At(const json& obj, const std::string& parent, const char* key) {
    known.insert(Path(parent, key));
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  json ValueOr(const json& obj, const std::string& parent, const char* key, json def) {
    const json* v = At(obj, parent, key);
    return v ? *v : def;
  }
  // A key of `j` (at `path`) that was never looked for, as its field path; empty if none.
  std::string UnknownKey(const json& j, const std::string& path) const {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string child = Path(path, it.key().c_str());
        if (!known.count(child)) return child;
        if (std::string u = UnknownKey(it.value(), child); !u.empty()) return u;
      }
    } else if (j.is_array()) {
      for (size_t i = 0; i < j.size(); ++i)
        if (std::string u = UnknownKey(j[i], path + "[" + std::to_string(i) + "]"); !u.empty()) return u;
    }
    return "";
  }
  // Fails on a key given twice in `text` or one never read from `j`, naming it and what the
  // reader knows beside it.
  bool RefuseUnknownKeys(const json& j) {
    const std::string unknown = UnknownKey(j, "");
    if (unknown.empty()) return true;
    const size_t dot = unknown.rfind('.');
    const std::string parent = dot == std::string::npos ? "" : unknown.substr(0, dot);
    std::string siblings;
    for (const std::string& k : known) {
      const bool under = parent.empty() ? k.find('.') == std::string::npos && k.find('[') == std::string::npos
                                        : k.rfind(parent + ".", 0) == 0 &&
                                              k.find_first_of(".[", parent.size() + 1) == std::string::npos;
      if (under) siblings += (siblings.empty() ? "" : ", ") + (parent.empty() ? k : k.substr(parent.size() + 1));
    }
    *error = file + ": field '" + EscapeForLog(unknown, 200) + "': not a key this file may hold (known here: " + siblings + ")";
    return false;
  }
  bool RefuseDuplicateKeys(const std::string& text) {
    const std::string twice = JsonDuplicateKeyPath<json>(text);
    if (twice.empty()) return true;
    *error = file + ": field '" + EscapeForLog(twice, 200) + "': given twice";
    return false;
  }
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
  bool OptionalText(const json& obj, const std::string& parent, const char* key, std::string* out, const char* def) {
    const json* v = At(obj, parent, key);
    if (!v) {
      *out = def;
      return true;
    }
    if (!v->is_string()) return Fail(Path(parent, key), "a text");
    *out = v->get<std::string>();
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
  const json* Need(const json& obj, const std::string& parent, const char* key) {
    const json* v = At(obj, parent, key);
    if (!v) Fail(Path(parent, key), "to be present");
    return v;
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
  const json* file = r.At(j, field, "file");
  if (!file || !file->is_string()) return r.Fail(field + ".file", "a level file name");
  if (!IsPlainFileName(file->get<std::string>()))
    return r.Fail(field + ".file", "the name of a file in the levels folder, not a path");
  if (!r.Int(r.ValueOr(j, field, "energyCost", json(0)), field + ".energyCost", &out->energyCost, 0, 200)) return false;
  if (!r.OptionalText(j, field, "name", &out->name, "")) return false;
  if (rewards) {
    const json* winBase = r.Need(j, field, "winBase");
    if (!winBase || !r.Int(*winBase, field + ".winBase", &out->winBase, 0, 1000000)) return false;
    if (!r.Int(r.ValueOr(j, field, "winVariation", json(0)), field + ".winVariation", &out->winVariation, 0,
               out->winBase))
      return false;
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
    // A broken shared.json is its own error, with the level that needed it after it.
    if (!haveShared) {
      *r.error = readError + ", named by " + r.file + ": field '" + key + "'";
      return false;
    }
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
        (*level)["camera"].erase("startCameraPositionIndex");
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
  Reader r{ShownPath(path), error, {}};
  if (!r.RefuseDuplicateKeys(text)) return false;
  // The names of shared parts are read here; what they stand for is read below.
  r.known.insert({"look", "arena", "camera"});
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
    const json* v = r.Need(j, "", key);
    if (!v || !r.Colour(*v, key, c)) return false;
  }
  if (!r.Int(r.ValueOr(j, "", "startCameraPositionIndex", json(0)), "startCameraPositionIndex",
             &d.startCameraPositionIndex, 0, 16))
    return false;
  std::string intro;
  if (!r.OptionalText(j, "", "introMode", &intro, "Random")) return false;
  d.introModeType = -1;
  for (int i = 0; i < 3; ++i)
    if (intro == INTRO_MODES[i]) d.introModeType = i;
  if (d.introModeType < 0) return r.Fail("introMode", "Random, FromSideToSideThroughBottom or FromSideToSideThroughTop");
  const json* arena = r.Need(j, "", "arena");
  if (!arena) return false;
  if (!arena->is_object()) return r.Fail("arena", "an object");
  if (!r.Number(r.ValueOr(*arena, "arena", "halfWidth", json(6)), "arena.halfWidth", &d.halfWidth, 1.5f, 50)) return false;
  if (!r.Number(r.ValueOr(*arena, "arena", "halfLength", json(8)), "arena.halfLength", &d.halfLength, 2, 50)) return false;
  if (!r.Number(r.ValueOr(*arena, "arena", "wallHeight", json(1)), "arena.wallHeight", &d.wallHeight, 0.2f, 10))
    return false;
  const json sides = r.ValueOr(*arena, "arena", "sides", json("walls"));
  if (sides != "walls" && sides != "rails") return r.Fail("arena.sides", "\"walls\" or \"rails\"");
  d.railedSides = sides == "rails";
  const json* camera = r.Need(j, "", "camera");
  if (!camera) return false;
  if (!camera->is_object()) return r.Fail("camera", "an object with \"triggers\"");
  const json* triggers = r.Need(*camera, "camera", "triggers");
  if (!triggers) return false;
  if (!triggers->is_array() || triggers->empty()) return r.Fail("camera.triggers", "a non-empty list of camera triggers");
  for (size_t i = 0; i < triggers->size(); ++i) {
    const json& t = (*triggers)[i];
    const std::string field = "camera.triggers[" + std::to_string(i) + "]";
    if (!t.is_object()) return r.Fail(field, "an object with \"center\", \"size\" and \"cameraPosition\"");
    LevelCameraTriggerData ct;
    for (auto [key, out] : {std::pair<const char*, glm::vec3*>{"center", &ct.center}, {"size", &ct.size},
                            {"cameraPosition", &ct.cameraPosition}}) {
      const json* v = r.Need(t, field, key);
      if (!v || !r.Vec3(*v, field + "." + key, out)) return false;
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
  if (const json* area = r.At(j, "", "spawnArea")) {
    const json& a = *area;
    if (!a.is_object()) return r.Fail("spawnArea", "an object");
    LevelSpawnAreaData s;
    const std::pair<const char*, float*> fields[] = {{"minX", &s.minX}, {"maxX", &s.maxX}, {"minZ", &s.minZ},
                                                     {"maxZ", &s.maxZ}, {"bandWidth", &s.bandWidth},
                                                     {"particleSystemHeightOffset", &s.particleSystemHeightOffset}};
    for (auto& [key, out] : fields) {
      const json* v = r.At(a, "spawnArea", key);
      if (v && !r.Number(*v, std::string("spawnArea.") + key, out, -100, 100)) return false;
    }
    if (!(s.minX < s.maxX)) return r.Fail("spawnArea.maxX", "a number above minX");
    if (!(s.minZ < s.maxZ)) return r.Fail("spawnArea.maxZ", "a number above minZ");
    if (!(s.bandWidth > 0 && s.bandWidth <= s.maxZ - s.minZ)) return r.Fail("spawnArea.bandWidth", "a width from above 0 to maxZ - minZ");
    if (std::max(std::abs(s.minX), std::abs(s.maxX)) >= d.halfWidth ||
        std::max(std::abs(s.minZ), std::abs(s.maxZ)) >= d.halfLength)
      return r.Fail("spawnArea", "an area inside the arena walls");
    d.spawnArea = s;
  }
  const json* enemies = r.Need(j, "", "enemies");
  if (!enemies) return false;
  if (!enemies->is_array()) return r.Fail("enemies", "a list of stickmen");
  if (enemies->size() > MAX_LEVEL_ENEMIES)
    return r.Fail("enemies", "at most " + std::to_string(MAX_LEVEL_ENEMIES) + " stickmen (there are " +
                                 std::to_string(enemies->size()) + ")");
  for (size_t i = 0; i < enemies->size(); ++i) {
    const json& e = (*enemies)[i];
    const std::string field = "enemies[" + std::to_string(i) + "]";
    if (!e.is_object()) return r.Fail(field, "an object");
    LevelEnemyData en;
    if (!r.OptionalText(e, field, "kind", &en.kind, "")) return false;
    if (EnemyKind k; !EnemyKindNamed(en.kind, &k)) return r.Fail(field + ".kind", "an enemy kind: " + KindList());
    const json* pos = r.Need(e, field, "position");
    if (!pos) return false;
    if (!r.Vec3(*pos, field + ".position", &en.position)) return false;
    if (std::abs(en.position.x) >= d.halfWidth || std::abs(en.position.z) >= d.halfLength)
      return r.Fail(field + ".position", "a place inside the arena walls");
    if (!r.Number(r.ValueOr(e, field, "facing", json(180)), field + ".facing", &en.facing, -360, 360)) return false;
    const json listed = r.ValueOr(e, field, "listed", json(true));
    if (!listed.is_boolean()) return r.Fail(field + ".listed", "true or false");
    en.listed = listed.get<bool>();
    d.enemies.push_back(en);
  }
  if (!r.RefuseUnknownKeys(j)) return false;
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
  Reader r{ShownPath(path), error, {}};
  if (!r.RefuseDuplicateKeys(text)) return false;
  LevelCatalog c;
  const json* levels = r.Need(j, "", "levels");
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
    const json* entry = r.At(j, "", mode);
    if (!entry) continue;
    LevelEntry e;
    if (!Entry(r, *entry, mode, dir, false, &e)) return false;
    if (!e.level.spawnArea) {
      *error = ShownPath(e.level.file) + ": field 'spawnArea': expected to be present (the " + mode + " level spawns into it)";
      return false;
    }
    (std::string(mode) == "idle" ? c.idle : c.arena) = std::move(e);
  }
  if (!r.RefuseUnknownKeys(j)) return false;
  *out = std::move(c);
  return true;
}

std::string DefaultLevelsDir() { return AssetsDir() + "/levels"; }

}  // namespace fb
