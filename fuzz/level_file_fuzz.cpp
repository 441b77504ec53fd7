// One level file's text, read by the loader the game, --check-levels and the level checker use.
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fb::LevelData level;
  std::string error;
  if (!fb::ParseLevelText(text, "fuzz.json", &level, &error) && error.empty()) __builtin_trap();
  return 0;
}
