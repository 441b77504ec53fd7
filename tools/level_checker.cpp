// level_checker: validates a levels folder (the game's assets/levels by default) with the
// loader the game itself uses and the campaign's own rules (see world/campaign_check.h),
// and lists what each level holds.
//
//   level_checker [DIR]
//   level_checker --economy [DIR]
//
// --economy prints, once the folder is valid, the campaign's economy as Markdown: the gold a
// player earns by winning each level once against the prices of the characters offered on the
// way, and the energy the levels cost against the energy that refills at one unit per 300 s.
//
// Exit code: 0 when every level is valid, 1 on the first error of a file (printed as
// "<file>: field '<field>': expected ...") or on any broken campaign rule (each printed),
// 2 for bad arguments.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "world/campaign_check.h"
#include "world/level_data.h"
#include "world/character_prices.h"
#include "game/game_controller.h"
#include "session/game_session.h"

namespace {

void PrintEntry(const char* what, const fb::LevelEntry& e) {
  int listed = 0;
  for (const fb::LevelEnemyData& en : e.level.enemies) listed += en.listed;
  std::printf("%-10s %-16s energy %3d  reward %4d +/- %-3d  enemies %zu (%d listed)  camera positions %zu\n", what,
              std::filesystem::path(e.level.file).filename().c_str(), e.energyCost, e.winBase, e.winVariation, e.level.enemies.size(), listed,
              e.level.cameraTriggers.size());
}

std::string Minutes(long long seconds) {
  char b[32];
  if (seconds >= 3600) std::snprintf(b, sizeof b, "%lld h %02lld min", seconds / 3600, seconds % 3600 / 60);
  else std::snprintf(b, sizeof b, "%lld min", seconds / 60);
  return b;
}

// The gold and the energy of playing the campaign through, winning each level once.
void PrintEconomy(const fb::LevelCatalog& catalog) {
  using fb::GameController;
  std::printf("## Gold and characters\n\n"
              "Winning each level once at the smallest reward (base minus variation) and buying each character once the\n"
              "gold is there. \"Affordable after\" is the level whose win brings the gold for every character offered so\n"
              "far; it comes before the next offer.\n\n"
              "| index | level | reward | gold earned so far | offered (price) | prices so far | affordable after |\n"
              "|---|---|---|---|---|---|---|\n");
  std::vector<long long> earned(catalog.levels.size());
  for (size_t i = 0; i < catalog.levels.size(); ++i)
    earned[i] = (i ? earned[i - 1] : 0) + catalog.levels[i].winBase - catalog.levels[i].winVariation;
  long long spent = 0;
  for (size_t i = 0; i < catalog.levels.size(); ++i) {
    const fb::LevelEntry& e = catalog.levels[i];
    const int offered = GameController::CharacterOfferedForLevel(static_cast<int>(i));
    std::string offer = "–", affordable = "–";
    if (offered > 0) {
      const int price = fb::CHARACTER_PRICES[static_cast<size_t>(offered)];
      spent += price;
      offer = "character " + std::to_string(offered) + " (" + std::to_string(price) + ")";
      affordable = "never";
      for (size_t j = i; j < catalog.levels.size(); ++j)
        if (earned[j] >= spent) {
          affordable = fb::GameSession::GetLevelName(static_cast<int>(j));
          break;
        }
    }
    std::printf("| %zu | %s | %d ± %d | %lld | %s | %lld | %s |\n", i, fb::GameSession::GetLevelName(static_cast<int>(i)).c_str(),
                e.winBase, e.winVariation, earned[i], offer.c_str(), spent, affordable.c_str());
  }
  std::printf("\n## Energy\n\n"
              "Energy never refuses a round. Starting one subtracts its cost, and the cost may take the energy below\n"
              "zero; nothing waits for it. What energy does: the corner shows it (out of %d) with the time to the next\n"
              "unit, and it refills one unit every %d s of real time, also while the game is closed, up to %d. So the\n"
              "table below is what the counter reads, not a wait the game imposes: playing each level once, straight\n"
              "through, from the full %d, the counter runs below zero from the level where \"energy spent so far\"\n"
              "passes %d, and \"back at zero after\" is how long the refill then takes to bring it back to zero (a\n"
              "level's own cost refills in cost x %d s), with no time counted for the rounds themselves.\n\n"
              "| index | level | energy cost | refills in | energy spent so far | back at zero after |\n"
              "|---|---|---|---|---|---|\n",
              GameController::MAX_ENERGY, GameController::ENERGY_RESPAWN_TIME, GameController::MAX_ENERGY,
              GameController::MAX_ENERGY, GameController::MAX_ENERGY, GameController::ENERGY_RESPAWN_TIME);
  long long energy = 0;
  for (size_t i = 0; i < catalog.levels.size(); ++i) {
    const fb::LevelEntry& e = catalog.levels[i];
    energy += e.energyCost;
    const long long beyond = std::max(0LL, energy - GameController::MAX_ENERGY);
    std::printf("| %zu | %s | %d | %s | %lld | %s |\n", i, fb::GameSession::GetLevelName(static_cast<int>(i)).c_str(),
                e.energyCost, Minutes(static_cast<long long>(e.energyCost) * GameController::ENERGY_RESPAWN_TIME).c_str(),
                energy, Minutes(beyond * GameController::ENERGY_RESPAWN_TIME).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool economy = argc >= 2 && std::string(argv[1]) == "--economy";
  const int first = economy ? 2 : 1;
  if (argc > first + 1 || (argc == first + 1 && argv[first][0] == '-')) {
    std::fprintf(stderr, "usage: level_checker [--economy] [DIR]\n");
    return 2;
  }
  const std::string dir = argc == first + 1 ? argv[first] : fb::DefaultLevelsDir();
  fb::LevelCatalog catalog;
  std::string error;
  if (!fb::LoadLevelCatalog(dir, &catalog, &error)) {
    std::fprintf(stderr, "level_checker: %s\n", error.c_str());
    return 1;
  }
  if (economy) {
    const std::vector<std::string> problems = fb::CheckCampaign(catalog);
    for (const std::string& p : problems) std::fprintf(stderr, "level_checker: %s\n", p.c_str());
    if (!problems.empty()) return 1;
    PrintEconomy(catalog);
    return 0;
  }
  for (size_t i = 0; i < catalog.levels.size(); ++i) {
    const std::string name = fb::GameSession::GetLevelName(static_cast<int>(i));
    PrintEntry(name.c_str(), catalog.levels[i]);
  }
  if (catalog.idle) PrintEntry("idle", *catalog.idle);
  if (catalog.arena) PrintEntry("arena", *catalog.arena);
  const std::vector<std::string> problems = fb::CheckCampaign(catalog);
  for (const std::string& p : problems) std::fprintf(stderr, "level_checker: %s\n", p.c_str());
  if (!problems.empty()) return 1;
  std::printf("%zu numbered levels%s%s: all valid\n", catalog.levels.size(), catalog.idle ? ", idle" : "",
              catalog.arena ? ", arena" : "");
  return 0;
}
