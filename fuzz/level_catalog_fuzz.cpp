// The catalog's text (index.json), read in a levels folder that holds one good level file
// ("one.json") and a sub-folder, so that file names of every kind meet real entries.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "world/level_data.h"

namespace {

const std::string& LevelsDir() {
  static const std::string dir = [] {
    const auto d = std::filesystem::temp_directory_path() / ("fb-fuzz-catalog-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "folder");
    std::ofstream(d / "one.json") << R"({
      "iceColor": [0.8, 0.9, 1], "wallColor": [0.3, 0.4, 0.6], "enemyShadowColor": [0, 0, 0, 0.3],
      "playerShadowColor": [0, 0, 0, 0.4], "skyTop": [0.5, 0.7, 0.9], "skyBottom": [0.9, 0.9, 1],
      "arena": {"halfWidth": 5, "halfLength": 9, "wallHeight": 1},
      "camera": {"triggers": [{"center": [0, 1, 0], "size": [10, 3, 18], "cameraPosition": [0, 40, -25]}]},
      "spawnArea": {"minX": -4, "maxX": 4, "minZ": -7, "maxZ": 7, "bandWidth": 2},
      "enemies": [{"kind": "StillDummy", "position": [0, 0.6, 3]}]})";
    return d.string();
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fb::LevelCatalog catalog;
  std::string error;
  if (!fb::ParseLevelCatalog(text, LevelsDir(), &catalog, &error) && error.empty()) __builtin_trap();
  return 0;
}
