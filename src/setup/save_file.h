#pragma once
// Portable saves: every stored value as one JSON object, to move progress between machines or
// keep it safe. The format, version SAVE_FORMAT_VERSION:
//   {
//     "format": "frostblade-save",
//     "version": 1,
//     "values": {
//       "CumulativeWinTime": {"float": 12.5},
//       "Gold": {"int": 109},
//       "LastSaveTime": {"text": "1700000000"}
//     }
//   }
// Keys in order, each value tagged with its stored type; floats written as the shortest text
// that reads back as the same 32-bit float, so that writing what was read gives the same file.
//
// Reading checks the whole file before anything is stored: JSON syntax, the format and its
// version, every key one the game stores (SaveFileKeys), every value of its key's type and in
// the range the game writes, character 0 owned, every key present that has a default (the
// first missing one is named). The first fault is reported with the file, the key and what was
// expected. A key the game comes to store must be added to SaveFileKeys, with the default the
// game reads for it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/stored_value.h"

namespace fb {

constexpr int SAVE_FORMAT_VERSION = 1;
constexpr const char* SAVE_FORMAT_NAME = "frostblade-save";

// What one stored key may hold.
struct SaveKey {
  enum class Type { Int, Float, Text };
  std::string key;
  Type type = Type::Int;
  double lo = 0, hi = 0;  // numbers: the range the game writes
  std::vector<int> only;  // ints: when not empty, the only values the game writes
  std::string note;       // why the range is what it is, for the error ("character 0 is always owned")
  // What the game reads when the key is absent. An export writes it for an absent key, and an
  // import refuses a file without the key, so that a partial file never resets the rest. A
  // key without one (a best not yet set, the window's place, the save clock) means something
  // by its absence, and may be left out.
  std::optional<decltype(StoredValue::value)> absentMeans;
};

// Every key the game stores, for a catalog of `levelCount` numbered levels.
std::vector<SaveKey> SaveFileKeys(int levelCount);

// The save file of `values`.
std::string SaveFileText(const std::vector<StoredValue>& values);
// Checks a save file's text whole; on success `values` holds what it stores, in key order.
bool ReadSaveFile(const std::string& text, const std::string& shownName, int levelCount, std::vector<StoredValue>* values,
                  std::string* error);

// The program's --export-save and --import-save on the data directory `dataDir`; they print
// what they did or why not and return the exit code: 0 done; 1 the store cannot be read or
// written (an import then leaves it as it was); 2 a save file that cannot be written or is not
// one to import, with the store untouched. An import keeps the store it replaces as
// settings.db.before-import-<unix seconds> beside it.
int ExportSave(const std::filesystem::path& dataDir, const std::string& file, int levelCount);
int ImportSave(const std::filesystem::path& dataDir, const std::string& file, int levelCount);

}  // namespace fb
