// Portable saves: the table of stored keys, the file's text, its checks, and the program's
// export and import.
#include "setup/save_file.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "world/json_text.h"
#include "world/anti_aliasing_setting.h"
#include "world/render_scale_setting.h"
#include "fx/audio_player.h"
#include "game/game_controller.h"
#include "platform/app/window_loop.h"
#include "platform/core/log.h"
#include "platform/store/settings_store.h"

namespace fb {

namespace {

namespace fs = std::filesystem;
// Written with floats as 32-bit numbers, so that each is the shortest text of the float itself;
// read with doubles, so that a number too large for a float is that key's fault, not a syntax
// error.
using SaveJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;
using ReadJson = nlohmann::json;
using GC = GameController;

// A save holds a few hundred short values; anything near this size is not one.
constexpr std::uintmax_t MAX_FILE_BYTES = 1u << 20;
constexpr const char* STORE_FILE = "settings.db";

const char* TYPE_NAMES[] = {"int", "float", "text"};

SaveKey Int(std::string key, double lo, double hi, std::string note = {}) {
  return {std::move(key), SaveKey::Type::Int, lo, hi, {}, std::move(note), {}};
}
SaveKey OneOf(std::string key, std::vector<int> values) {
  return {std::move(key), SaveKey::Type::Int, 0, 0, std::move(values), {}, {}};
}
SaveKey Float(std::string key, double lo, double hi) { return {std::move(key), SaveKey::Type::Float, lo, hi, {}, {}, {}}; }
SaveKey Flag(std::string key) { return Int(std::move(key), 0, 1, "a flag"); }
SaveKey Count(std::string key) { return Int(std::move(key), 0, INT_MAX); }
SaveKey Seconds(std::string key) { return Float(std::move(key), 0, FLT_MAX); }

std::string Number(double v) {
  char buf[32];
  // Whole bounds (every int bound) in full; float bounds as the float's digits.
  if (v == std::floor(v) && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
  else std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

std::string Expected(const SaveKey& k) {
  const char* type = TYPE_NAMES[static_cast<int>(k.type)];
  std::string what;
  switch (k.type) {
    case SaveKey::Type::Int:
      if (!k.only.empty()) {
        what = "one of";
        for (size_t i = 0; i < k.only.size(); ++i) what += (i ? ", " : " ") + std::to_string(k.only[i]);
      } else {
        what = k.lo == k.hi ? "the integer " + Number(k.lo) : "an integer from " + Number(k.lo) + " to " + Number(k.hi);
      }
      break;
    case SaveKey::Type::Float: what = "a number from " + Number(k.lo) + " to " + Number(k.hi); break;
    case SaveKey::Type::Text: what = "a text of decimal digits (whole seconds since 1970)"; break;
  }
  if (!k.note.empty()) what += " (" + k.note + ")";
  return what + ", as {\"" + type + "\": ...}";
}

// The one text the game stores is a clock of whole Unix seconds.
bool IsDecimalSeconds(const std::string& s) {
  int64_t v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && s[0] != '-' && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// One value of the file, checked against what its key may hold.
bool ReadValue(const SaveKey& k, const ReadJson& j, StoredValue* out) {
  const char* type = TYPE_NAMES[static_cast<int>(k.type)];
  if (!j.is_object() || j.size() != 1 || !j.contains(type)) return false;
  const ReadJson& v = j[type];
  out->key = k.key;
  switch (k.type) {
    case SaveKey::Type::Int: {
      if (!v.is_number_integer()) return false;
      // An unsigned number above the signed range would wrap round when read as signed.
      if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
      const int64_t n = v.get<int64_t>();
      if (!k.only.empty() ? std::find(k.only.begin(), k.only.end(), n) == k.only.end() : n < k.lo || n > k.hi)
        return false;
      out->value = static_cast<int32_t>(n);
      return true;
    }
    case SaveKey::Type::Float: {
      if (!v.is_number()) return false;
      const double d = v.get<double>();
      // Beyond the largest float and half its step, a number no longer rounds to a float.
      constexpr double FLOAT_ROUNDING_LIMIT = static_cast<double>(FLT_MAX) + 0x1p103;
      if (!std::isfinite(d) || std::fabs(d) >= FLOAT_ROUNDING_LIMIT) return false;
      const float f = static_cast<float>(d);
      if (f < k.lo || f > k.hi) return false;
      out->value = f;
      return true;
    }
    case SaveKey::Type::Text:
      if (!v.is_string() || !IsDecimalSeconds(v.get<std::string>())) return false;
      out->value = v.get<std::string>();
      return true;
  }
  return false;
}

// The first key that an object of the text holds twice (a JSON reader keeps only one of the
// two values, so the file would say two things), or empty. The text is valid JSON.
std::string DuplicateKey(const std::string& text) {
  struct Finder : AcceptAllSax<ReadJson> {
    std::vector<std::set<std::string>> open;
    std::string duplicate;
    bool start_object(std::size_t) override {
      open.emplace_back();
      return true;
    }
    bool key(string_t& k) override {
      if (open.back().insert(k).second) return true;
      duplicate = k;
      return false;
    }
    bool end_object() override {
      open.pop_back();
      return true;
    }
  } finder;
  ReadJson::sax_parse(text, &finder);
  return finder.duplicate;
}

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "frostblade: %s\n", message.c_str());
  return code;
}

}  // namespace

std::vector<SaveKey> SaveFileKeys(int levelCount) {
  const double lastLevel = std::max(0, levelCount - 1);
  std::vector<SaveKey> keys = {
      Int(GC::CURRENT_CHARACTER_PREF_KEY, 0, GC::NUMBER_OF_CHARACTERS - 1, "a character index"),
      Int(GC::CURRENT_LEVEL_PREF_KEY, 0, lastLevel, "a level index"),
      Int(GC::LEVEL_TYPE_SELECTED_PREF_KEY, 0, 2, "0 numbered level, 1 idle, 2 arena"),
      Int(GC::MAX_AVAILABLE_LEVEL_PREF_KEY, 0, lastLevel, "a level index"),
      Float(GC::SLOMO_PROBABILITY_PREF_KEY, 0, 1),
      Flag(GC::SWIPER_SILHUETTE_ENABLED_PREF_KEY),
      Flag(GC::SWIPER_ARROW_ENABLED_PREF_KEY),
      Flag(GC::SWIPER_STAMINA_ENABLED_PREF_KEY),
      Int(GC::GOLD_PREF_KEY, INT_MIN, INT_MAX),
      // Starting a round may take the energy below 0; it refills up to the maximum only.
      Int(GC::ENERGY_PREF_KEY, INT_MIN, GC::MAX_ENERGY),
      Float(GC::ENERGY_TIMER_PREF_KEY, 0, GC::ENERGY_RESPAWN_TIME),
      {GC::LAST_SAVE_TIME_PREF_KEY, SaveKey::Type::Text, 0, 0, {}, {}, {}},
      Seconds(GC::CUMULATIVE_WIN_TIME_PREF_KEY),
      Seconds(GC::CUMULATIVE_LOSE_TIME_PREF_KEY),
      Float(AudioPlayer::AUDIO_VOLUME_PREF_KEY, 0, 1),
      Float(AudioPlayer::MUSIC_VOLUME_PREF_KEY, 0, 1),
      Count(GC::PREFKEY_sessions_count),
      // The level last started: an index, or -2 idle, -3 arena (-1, nothing yet).
      Int(GC::PREFKEY_last_played_level, -3, lastLevel, "a level index, -2 idle or -3 arena"),
      Count(GC::STATS_KILLS_PREF_KEY),
      Count(GC::STATS_PARRIES_PREF_KEY),
      Count(GC::STATS_SLOW_MOTIONS_PREF_KEY),
      Count(GC::STATS_SNOWBALLS_CUT_PREF_KEY),
      Count(GC::STATS_GOLD_EARNED_PREF_KEY),
      Count(GC::STATS_GOLD_LOST_PREF_KEY),
      Count(GC::STATS_GOLD_SPENT_PREF_KEY),
      Count(GC::BEST_ARENA_KILLS_PREF_KEY),
      Float(GC::BEST_ARENA_TIME_PREF_KEY, 0, GC::MAX_BEST_SECONDS),
      Count(GC::BEST_IDLE_GOLD_PREF_KEY),
      Flag(GC::COLOUR_VISION_MARKS_PREF_KEY),
      Flag(GC::SCREEN_SHAKE_PREF_KEY),
      // 0 automatic, else the share of the screen's size the scene is drawn at.
      Float(RENDER_SCALE_PREF_KEY, 0, 1),
      Flag(ANTI_ALIASING_PREF_KEY),
      OneOf(GC::TEXT_SIZE_PREF_KEY, {std::begin(GameSession::TEXT_SIZES), std::end(GameSession::TEXT_SIZES)}),
  };
  // Character 0 is owned from the start and never for sale.
  keys.push_back(Int(std::string(GC::CHARACTER_SOLD_PREF_KEY_PREFIX) + "0", 1, 1, "character 0 is always owned"));
  keys.push_back(Int(std::string(GC::CHARACTER_AVAILABLE_FOR_SALE_PREF_KEY_PREFIX) + "0", 0, 0, "character 0 is never for sale"));
  for (int i = 1; i < GC::NUMBER_OF_CHARACTERS; ++i) {
    keys.push_back(Flag(GC::CHARACTER_SOLD_PREF_KEY_PREFIX + std::to_string(i)));
    keys.push_back(Flag(GC::CHARACTER_AVAILABLE_FOR_SALE_PREF_KEY_PREFIX + std::to_string(i)));
  }
  // The window's last place and size, kept by the program, which ignores a rectangle it could
  // not use: any int it may have written travels.
  for (const char* key : WINDOW_PREF_KEYS) keys.push_back(Int(key, INT_MIN, INT_MAX));
  for (LevelType t : {LevelType::Normal, LevelType::Idle, LevelType::Arena}) {
    keys.push_back(Count(GC::RoundsKey(t, GC::ROUNDS_PLAYED)));
    keys.push_back(Count(GC::RoundsKey(t, GC::ROUNDS_WON)));
    keys.push_back(Count(GC::RoundsKey(t, GC::ROUNDS_LOST)));
    keys.push_back(Seconds(GC::RoundsKey(t, GC::ROUNDS_PLAY_TIME)));
  }
  for (int i = 0; i < levelCount; ++i) {
    keys.push_back(Float(GC::BestLevelTimeKey(i), 0, GC::MAX_BEST_SECONDS));
    keys.push_back(Count(GC::LevelWinsKey(i)));
  }
  // What the game reads for each absent key: 0 unless it reads something else. Absence itself
  // is a state for a best not yet set, for the window's place and for the save clock.
  std::set<std::string> absenceMeansSomething = {GC::LAST_SAVE_TIME_PREF_KEY, GC::BEST_ARENA_KILLS_PREF_KEY,
                                                 GC::BEST_ARENA_TIME_PREF_KEY, GC::BEST_IDLE_GOLD_PREF_KEY};
  for (const char* key : WINDOW_PREF_KEYS) absenceMeansSomething.insert(key);
  for (int i = 0; i < levelCount; ++i) absenceMeansSomething.insert(GC::BestLevelTimeKey(i));
  const std::map<std::string, decltype(StoredValue::value)> readAs = {
      {GC::SWIPER_ARROW_ENABLED_PREF_KEY, 1},
      {GC::SWIPER_STAMINA_ENABLED_PREF_KEY, 1},
      {GC::ENERGY_PREF_KEY, GC::MAX_ENERGY},
      {GC::SLOMO_PROBABILITY_PREF_KEY, GC::DEFAULT_SLOMO_PROBABILITY},
      {AudioPlayer::AUDIO_VOLUME_PREF_KEY, 1.0f},
      {AudioPlayer::MUSIC_VOLUME_PREF_KEY, 1.0f},
      {GC::PREFKEY_last_played_level, -1},
      {GC::TEXT_SIZE_PREF_KEY, 100},
      {std::string(GC::CHARACTER_SOLD_PREF_KEY_PREFIX) + "0", 1},
  };
  for (SaveKey& k : keys) {
    if (absenceMeansSomething.count(k.key)) continue;
    if (auto it = readAs.find(k.key); it != readAs.end()) k.absentMeans = it->second;
    else if (k.type == SaveKey::Type::Float) k.absentMeans = 0.0f;
    else k.absentMeans = 0;
  }
  return keys;
}

std::string SaveFileText(const std::vector<StoredValue>& values) {
  // One value a line, for a file that reads and compares well.
  auto dumped = [](const SaveJson& j) { return j.dump(-1, ' ', false, SaveJson::error_handler_t::replace); };
  std::string text = std::string("{\n  \"format\": \"") + SAVE_FORMAT_NAME + "\",\n  \"version\": " +
                     std::to_string(SAVE_FORMAT_VERSION) + ",\n  \"values\": {";
  for (size_t i = 0; i < values.size(); ++i) {
    const StoredValue& v = values[i];
    text += (i ? ",\n    " : "\n    ") + dumped(v.key) + ": {\"";
    // Stored texts may hold any bytes: invalid UTF-8 is written as U+FFFD rather than refused.
    if (const auto* n = std::get_if<int32_t>(&v.value)) text += "int\": " + dumped(*n);
    else if (const auto* f = std::get_if<float>(&v.value)) text += "float\": " + dumped(*f);
    else text += "text\": " + dumped(std::get<std::string>(v.value));
    text += "}";
  }
  return text + (values.empty() ? "}\n}\n" : "\n  }\n}\n");
}

bool ReadSaveFile(const std::string& text, const std::string& shownName, int levelCount, std::vector<StoredValue>* values,
                  std::string* error) {
  ReadJson file;
  if (!ParseJsonObject(text, shownName, &file, error)) return false;
  auto fail = [&](const std::string& what) {
    *error = shownName + ": " + what;
    return false;
  };
  if (const std::string twice = DuplicateKey(text); !twice.empty())
    return fail("key '" + EscapeForLog(twice) + "': expected once, found twice");
  for (const auto& [member, unused] : file.items())
    if (member != "format" && member != "version" && member != "values")
      return fail("'" + EscapeForLog(member) + "': expected only \"format\", \"version\" and \"values\"");
  if (file.value("format", ReadJson()) != SAVE_FORMAT_NAME)
    return fail(std::string("\"format\": expected \"") + SAVE_FORMAT_NAME + "\" (a save file of this game)");
  const ReadJson version = file.value("version", ReadJson());
  if (!version.is_number_integer() || version.get<int64_t>() != SAVE_FORMAT_VERSION)
    return fail("\"version\": expected " + std::to_string(SAVE_FORMAT_VERSION) + ", the save format this game reads (found " +
                EscapeForLog(version.dump()) + ")");
  auto found = file.find("values");
  if (found == file.end() || !found->is_object()) return fail("\"values\": expected an object of stored values");

  std::map<std::string, SaveKey> known;
  for (SaveKey& k : SaveFileKeys(levelCount)) known.emplace(k.key, std::move(k));
  values->clear();
  for (const auto& [key, value] : found->items()) {
    auto k = known.find(key);
    if (k == known.end()) return fail("key '" + EscapeForLog(key) + "': expected a key this game stores");
    StoredValue v;
    if (!ReadValue(k->second, value, &v)) return fail("key '" + key + "': expected " + Expected(k->second));
    values->push_back(std::move(v));
  }
  // A partial file would reset every key it leaves out: the export writes them all.
  for (const auto& [key, k] : known) {
    if (!k.absentMeans || found->contains(key)) continue;
    return fail("key '" + key + "': missing; a save holds every key the game stores (an export writes them all)");
  }
  return true;
}

int ExportSave(const fs::path& dataDir, const std::string& file, int levelCount) {
  const std::string shown = EscapeForLog(file, 4096);
  // The file is found unwritable before the store is opened.
  const std::string part = file + ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  if (!out) return Fail("--export-save " + shown + ": cannot be written", 2);
  std::vector<StoredValue> values;
  std::error_code ec;
  // An empty data directory has nothing to export and gets no store of its own from it.
  if (fs::exists(dataDir / STORE_FILE, ec)) {
    std::string error;
    auto store = SettingsStore::Open(dataDir, &error);
    if (!store) {
      out.close();
      fs::remove(part, ec);
      return Fail("cannot use the data directory '" + dataDir.string() + "': " + error, 1);
    }
    values = store->All();
  }
  // Keys the store has never written are exported as the game reads them, so that the file is
  // whole and an import of it sets everything.
  {
    std::set<std::string> present;
    for (const StoredValue& v : values) present.insert(v.key);
    for (const SaveKey& k : SaveFileKeys(levelCount))
      if (k.absentMeans && !present.count(k.key)) values.push_back({k.key, *k.absentMeans});
    std::sort(values.begin(), values.end(), [](const StoredValue& a, const StoredValue& b) { return a.key < b.key; });
  }
  std::map<std::string, int> known;
  for (const SaveKey& k : SaveFileKeys(levelCount)) known[k.key] = 1;
  for (const StoredValue& v : values)
    if (!known.count(v.key))
      Log("stored key '%s' is not one this game stores; --import-save refuses the file until it is removed",
          EscapeForLog(v.key).c_str());
  out << SaveFileText(values);
  out.close();
  if (!out) {
    fs::remove(part, ec);
    return Fail("--export-save " + shown + ": cannot be written", 2);
  }
  fs::rename(part, file, ec);
  if (ec) {
    const std::string why = ec.message();
    fs::remove(part, ec);
    return Fail("--export-save " + shown + ": cannot be written (" + why + ")", 2);
  }
  std::printf("exported %zu stored values to %s\n", values.size(), shown.c_str());
  return 0;
}

int ImportSave(const fs::path& dataDir, const std::string& file, int levelCount) {
  const std::string shown = EscapeForLog(file, 4096);
  std::string text, error;
  std::vector<StoredValue> values;
  if (!ReadTextFile(file, MAX_FILE_BYTES, &text, &error) || !ReadSaveFile(text, shown, levelCount, &values, &error))
    return Fail(error + "; nothing was imported", 2);

  std::error_code ec;
  const bool hadStore = fs::exists(dataDir / STORE_FILE, ec);
  auto store = SettingsStore::Open(dataDir, &error);
  if (!store) return Fail("cannot use the data directory '" + dataDir.string() + "': " + error, 1);
  fs::path aside;
  if (hadStore) {
    const std::string base = (dataDir / STORE_FILE).string() + ".before-import-" + std::to_string(std::time(nullptr));
    aside = base;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    if (!store->CopyTo(aside, &error)) return Fail(error + "; nothing was imported", 1);
  }
  if (!store->ReplaceAll(values, &error)) return Fail(error, 1);
  std::printf("imported %zu stored values from %s into %s", values.size(), shown.c_str(), store->Path().c_str());
  if (hadStore) std::printf("; the store before is kept as %s", aside.c_str());
  std::printf("\n");
  return 0;
}

}  // namespace fb
