// A level file with the shared.json beside it: the input is shared.json's text, a NUL byte,
// then the level's text (which may name a look, an arena and a camera rig of the first).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "world/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("fb-fuzz-shared-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\0');
  const std::string shared = input.substr(0, cut), level = cut == std::string::npos ? "" : input.substr(cut + 1);
  std::ofstream(dir / "shared.json", std::ios::binary | std::ios::trunc) << shared;
  fb::LevelData d;
  std::string error;
  if (!fb::ParseLevelText(level, (dir / "level.json").string(), &d, &error) && error.empty()) __builtin_trap();
  if (d.enemies.size() > fb::MAX_LEVEL_ENEMIES) __builtin_trap();
  return 0;
}
