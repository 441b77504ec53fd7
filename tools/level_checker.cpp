// level_checker: validates a levels folder (the game's assets/levels by default) with the
// loader the game itself uses, and lists what each level holds.
//
//   level_checker [DIR]
//
// Exit code: 0 when every level is valid, 1 on the first error (printed as
// "<file>: field '<field>': expected ..."), 2 for bad arguments.
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/level_data.h"

namespace {

void PrintEntry(const char* what, const fb::LevelEntry& e) {
  int listed = 0;
  for (const fb::LevelEnemyData& en : e.level.enemies) listed += en.listed;
  std::printf("%-10s %-16s energy %3d  reward %4d +/- %-3d  enemies %zu (%d listed)  camera positions %zu\n", what,
              std::filesystem::path(e.level.file).filename().c_str(), e.energyCost, e.winBase, e.winVariation, e.level.enemies.size(), listed,
              e.level.cameraTriggers.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: level_checker [DIR]\n");
    return 2;
  }
  const std::string dir = argc == 2 ? argv[1] : fb::DefaultLevelsDir();
  fb::LevelCatalog catalog;
  std::string error;
  if (!fb::LoadLevelCatalog(dir, &catalog, &error)) {
    std::fprintf(stderr, "level_checker: %s\n", error.c_str());
    return 1;
  }
  for (size_t i = 0; i < catalog.levels.size(); ++i) {
    const std::string name = "Level " + std::to_string(i + 1);
    PrintEntry(name.c_str(), catalog.levels[i]);
  }
  if (catalog.idle) PrintEntry("idle", *catalog.idle);
  if (catalog.arena) PrintEntry("arena", *catalog.arena);
  std::printf("%zu numbered levels%s%s: all valid\n", catalog.levels.size(), catalog.idle ? ", idle" : "",
              catalog.arena ? ", arena" : "");
  return 0;
}
