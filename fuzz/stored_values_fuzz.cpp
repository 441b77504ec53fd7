// Stored values of any type and size, read into the game's state: the input's lines are rows
// "key<TAB>type<TAB>value" (type int, real, text or blob) written raw into a store file, which
// the game controller then reads at start-up (clamping, falling back to defaults), as the
// program reads the window's place. Whatever was stored, the state is one the game can play:
// the levels open are levels of the catalog, the current one among them, the character one
// of the ten. Then it saves, and what it saved reads back as the same state.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/game_fixture.h"
#include "platform/app/window_loop.h"

namespace {

namespace fs = std::filesystem;

void WriteRows(const fs::path& db, const std::string& text) {
  sqlite3* h = nullptr;
  if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) __builtin_trap();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1, &st, nullptr);
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t t1 = line.find('\t'), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;
    const std::string key = line.substr(0, t1), type = line.substr(t1 + 1, t2 - t1 - 1), value = line.substr(t2 + 1);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (type == "int") sqlite3_bind_int64(st, 2, std::strtoll(value.c_str(), nullptr, 10));
    else if (type == "real") sqlite3_bind_double(st, 2, std::strtod(value.c_str(), nullptr));
    else if (type == "blob") sqlite3_bind_blob(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    else sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
}

struct State {
  int gold, energy, level, maxLevel, character;
  bool operator==(const State&) const = default;
};

State Played(const fs::path& dir) {
  fb::test::GameFixture f;
  f.engine->SetSettings(fb::SettingsStore::Open(dir, nullptr));
  (void)fb::RememberedWindow(f.Store());
  fb::GameController* gc = f.Build();
  f.Frames(2);
  const int levels = static_cast<int>(gc->Levels.size());
  const State s{gc->Gold(), gc->Energy(), gc->CurrentLevelIndex(), gc->MaxAvailableLevelIndex(), gc->CurrentCharacterIndex()};
  if (s.maxLevel < 0 || s.maxLevel >= levels || s.level < 0 || s.level > s.maxLevel) __builtin_trap();
  if (s.character < 0 || s.character >= fb::GameController::NUMBER_OF_CHARACTERS) __builtin_trap();
  gc->Save();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = fs::temp_directory_path() / ("fb-fuzz-values-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (!fb::SettingsStore::Open(dir, nullptr)) __builtin_trap();
  WriteRows(dir / "settings.db", std::string(reinterpret_cast<const char*>(data), size));
  const State first = Played(dir);
  // The energy refills over the wall clock between the two starts; the rest must hold.
  State second = Played(dir);
  second.energy = first.energy;
  if (!(first == second)) __builtin_trap();
  return 0;
}
