// The program run the way a player plays level 1: start it, swipe down a few times while the
// trainee ahead comes on, and it dies, the round is won and, after CLAIM, the reward is in the
// store.
#include <gtest/gtest.h>

#include <string>

#include "game/game_controller.h"
#include "platform/store/settings_store.h"
#include "support/program_runner.h"

namespace fb {
namespace {

using test::Frostblade;
using test::RunResult;
using test::Slurp;
using test::TempDir;
namespace fs = std::filesystem;

struct Scenario {
  const char* what;
  std::string script;  // frames at 120 per second; pixels from the bottom-left of 540x1170
  bool won;
  bool claimed;
};

// Six swipes down, one every 100 frames from frame 30.
std::string SwipesDown() {
  std::string s;
  for (int f = 30; f <= 530; f += 100)
    s += std::to_string(f) + " down 270 600\n" + std::to_string(f + 2) + " move 270 400\n" + std::to_string(f + 4) +
         " up 270 400\n";
  return s;
}

TEST(ProgramScenario, AFewDownwardSwipesWinLevelOne) {
  const std::string swipes = SwipesDown();
  const Scenario cases[] = {
      {"no swipe", "", false, false},
      {"swipes down", swipes, true, false},
      // The result panel's CLAIM button sits below the middle of the screen.
      {"swipes down, then claim", swipes + "900 down 270 435\n902 up 270 435\n", true, true},
  };
  for (const Scenario& c : cases) {
    const TempDir dir("scenario");
    const fs::path& d = dir.Path();
    std::ofstream(d / "in.txt") << c.script;
    RunResult r = Frostblade("--headless --seed 5 --frames 1000 --level 0 --start --data-dir " + d.string() +
                             " --input " + (d / "in.txt").string());
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.output;
    const std::string analytics = Slurp(d / "analytics.jsonl");
    // The round starts with the first accepted swipe.
    EXPECT_EQ(analytics.find("\"level_start\"") != std::string::npos, c.won) << c.what;
    EXPECT_EQ(analytics.find("\"level_complete\"") != std::string::npos, c.won) << c.what << "\n" << analytics;
    EXPECT_EQ(analytics.find("\"fail\""), std::string::npos) << c.what;
    std::string error;
    auto store = SettingsStore::Open(d, &error);
    ASSERT_TRUE(store) << error;
    const int gold = store->GetInt(GameController::GOLD_PREF_KEY, 0);
    if (c.claimed) {
      EXPECT_GT(gold, 0) << c.what;
      // The claim reloads the scene, which goes back to the main menu.
      EXPECT_NE(analytics.find("\"main_menu\""), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(gold, 0) << c.what;
    }
    store.reset();
  }
}

}  // namespace
}  // namespace fb
