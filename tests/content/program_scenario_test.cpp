// The program run the way a player plays level 1: start it, swipe down once, and the dummy
// ahead dies, the round is won and, after CLAIM, the reward is in the store.
#include <gtest/gtest.h>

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
  const char* script;  // frames at 120 per second; pixels from the bottom-left of 540x1170
  bool won;
  bool claimed;
};

TEST(ProgramScenario, OneDownwardSwipeWinsLevelOne) {
  const Scenario cases[] = {
      {"no swipe", "", false, false},
      {"swipe down", "30 down 270 600\n32 move 270 400\n34 up 270 400\n", true, false},
      // The result panel's CLAIM button sits below the middle of the screen.
      {"swipe down, then claim",
       "30 down 270 600\n32 move 270 400\n34 up 270 400\n640 down 270 435\n642 up 270 435\n", true, true},
  };
  for (const Scenario& c : cases) {
    const TempDir dir("scenario");
    const fs::path& d = dir.Path();
    std::ofstream(d / "in.txt") << c.script;
    RunResult r = Frostblade("--headless --seed 5 --frames 700 --level 0 --start --data-dir " + d.string() +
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
