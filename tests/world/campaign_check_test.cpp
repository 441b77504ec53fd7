// The campaign's own rules over a whole catalog: the shipped one keeps them all, and each kind
// of mistake a level author can make in an otherwise sound campaign is named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "world/campaign_check.h"
#include "world/level_data.h"
#include "world/character_prices.h"
#include "game/game_controller.h"

namespace fb {
namespace {

// Reads the catalog from disk on every call, so each caller gets its own copy to alter. A failed
// load is recorded with its error text but does not stop the test, and the caller goes on with
// whatever the catalog then holds.
LevelCatalog Shipped() {
  LevelCatalog c;
  std::string error;
  EXPECT_TRUE(LoadLevelCatalog(DefaultLevelsDir(), &c, &error)) << error;
  return c;
}

TEST(Campaign, TheShippedCatalogKeepsEveryRule) {
  const LevelCatalog c = Shipped();
  const std::vector<std::string> problems = CheckCampaign(c);
  // One failure for each problem, so a single run lists everything wrong with the catalog.
  for (const std::string& p : problems) ADD_FAILURE() << p;
  EXPECT_EQ(c.levels.size(), static_cast<size_t>(CAMPAIGN_LENGTH));
}

TEST(Campaign, EachMistakeIsNamed) {
  // Each row makes one edit and gives a fragment of the message it must provoke. Indices count
  // from 0 while file names count from 1, so levels[30] is level_31.json, and levels[60] is the
  // first challenge after the 60 levels.
  const struct {
    const char* what;
    std::function<void(LevelCatalog&)> spoil;
    const char* says;
  } cases[] = {
      {"a level missing", [](LevelCatalog& c) { c.levels.pop_back(); }, "75 numbered levels, expected 60 levels and 16 challenges"},
      {"a challenge named as a level", [](LevelCatalog& c) { c.levels[60].name = "Level 61"; }, "the menus call it \"Challenge 1\""},
      {"a cheaper level later", [](LevelCatalog& c) { c.levels[30].energyCost = 1; }, "level_31.json: costs less energy"},
      {"a smaller reward later", [](LevelCatalog& c) { c.levels[40].winBase = c.levels[39].winBase - 1; }, "level_41.json: pays less"},
      {"an enemy at the wall",
       [](LevelCatalog& c) { c.levels[2].level.enemies[0].position.x = c.levels[2].level.halfWidth - 0.5f; },
       "level_03.json: enemies[0] (Duelist) stands against a wall"},
      {"an enemy on the player", [](LevelCatalog& c) { c.levels[2].level.enemies[0].position = {0, 0.6f, 1}; },
       "stands too near the player's start"},
      {"two enemies in one place",
       [](LevelCatalog& c) { c.levels[3].level.enemies[1].position = c.levels[3].level.enemies[0].position; },
       "level_04.json: enemies[1] (Trainee) stands on enemies[0]"},
      {"a crowd heaped on one spot",
       [](LevelCatalog& c) {
         auto& e = c.levels[3].level.enemies;
         // Copied by value because assign replaces the elements that a reference would point into.
         // Ten enemies on one spot make 10 * 9 / 2 = 45 pairs, the number in the expected message.
         const LevelEnemyData first = e[0];
         e.assign(10, first);
       },
       "level_04.json: 45 pairs of enemies stand on each other in all (3 shown)"},
      {"a camera box in the sky", [](LevelCatalog& c) { c.levels[5].level.cameraTriggers[3].center.y = 30; },
       "level_06.json: camera trigger 3 lies where the player cannot go"},
      {"a new kind first met in company",
       [](LevelCatalog& c) { c.levels[0].level.enemies.push_back({"Charger", {1, 0.6f, 6}, 180, true}); },
       "the Trainees' first level"},
      {"rewards too small for the offers", [](LevelCatalog& c) { c.levels[0].winBase = 100; }, "character 1 is offered at Level 1"},
  };
  for (const auto& c : cases) {
    // Loaded afresh for each case so that one row's damage cannot reach the next.
    LevelCatalog catalog = Shipped();
    c.spoil(catalog);
    std::string all;
    int pairsShown = 0;
    for (const std::string& p : CheckCampaign(catalog)) {
      all += p + "\n";
      // Adds 1 for a message about a single pair. The summary line says "stand on each other", so
      // it is not counted.
      pairsShown += p.find(" stands on enemies[") != std::string::npos;
    }
    // A substring search over all the messages, since one edit may break several rules at once.
    EXPECT_NE(all.find(c.says), std::string::npos) << c.what << ":\n" << all;
    EXPECT_LE(pairsShown, 3) << c.what << ":\n" << all;
  }
}

TEST(Campaign, WinningEachLevelOncePaysForEachOfferBeforeTheNext) {
  // The budgets follow the offer table: one per offered character, in order, each counted up
  // to the level whose win offers the next one.
  const std::vector<OfferBudget> budgets = OfferBudgets(Shipped());
  // Stops here on a wrong count, because back() below needs a budget to exist.
  ASSERT_EQ(budgets.size(), 9u);
  int previousNext = 0;
  for (const OfferBudget& b : budgets) {
    SCOPED_TRACE(b.character);
    EXPECT_EQ(GameController::CharacterOfferedForLevel(b.offeredAtLevel), b.character);
    EXPECT_GT(b.nextOfferLevel, b.offeredAtLevel);
    // An offer may come at most one level before the previous budget's end: after an end of 5, 4
    // passes and 3 fails.
    EXPECT_GE(b.offeredAtLevel, previousNext - 1);
    EXPECT_GE(b.goldBefore, b.pricesSoFar);
    previousNext = b.nextOfferLevel;
  }
  // No offer follows the last one, so its budget runs to the end of the campaign.
  EXPECT_EQ(budgets.back().nextOfferLevel, CAMPAIGN_LENGTH);
  long long all = 0;
  for (int p : CHARACTER_PRICES) all += p;
  EXPECT_EQ(budgets.back().pricesSoFar, all) << "every character but the first is offered";
}

}  // namespace
}  // namespace fb
