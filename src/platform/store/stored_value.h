#pragma once
// One row of the stored settings: a key and its value, a 32-bit integer, a 32-bit float or a
// text. What the store lists (SettingsStore::All) and what replaces its contents at once
// (SettingsStore::ReplaceAll): portable saves and the starting store of a recording.
#include <cstdint>
#include <string>
#include <variant>

namespace fb {

struct StoredValue {
  std::string key;
  std::variant<int32_t, float, std::string> value;

  bool operator==(const StoredValue&) const = default;
};

}  // namespace fb
