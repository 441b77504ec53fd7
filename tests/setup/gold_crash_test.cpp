// The game killed in the middle of a round, right after purchase-like setters and before any
// Save, or right after a round's end: the next launch finds what the setters and the end wrote.
#include <gtest/gtest.h>

#include <unistd.h>

#include "support/fork_kill.h"
#include "support/scene_fixture.h"
#include "support/temp_dir.h"

namespace fb::test {
namespace {

// Runs in the child: a round of level 1 under way in `dir`, gold and a character bought as the
// shop buys them, then frames until the parent kills the process. Reports "ready" once the
// setters have returned.
void PlayUntilKilled(const fs::path& dir, int reportFd) {
  AppOptions opt;
  opt.level = 0;
  opt.start = true;
  SceneGame g(opt, [](SettingsStore& s) { s.SetInt("Gold", 500); }, dir);
  g.Swipe({270, 400}, {270, 600});
  GameController& gc = g.Gc();
  if (gc.CurrentGameState != GameController::GameState::Active) ::_exit(3);
  gc.SetGold(gc.Gold() - 300);
  gc.SetCharacterSold(2, true);
  gc.SetCharacterAvailableForSale(2, false);
  const std::string ready = "ready\n";
  if (::write(reportFd, ready.data(), ready.size()) != static_cast<ssize_t>(ready.size())) ::_exit(4);
  for (;;) g.Frames(1);
}

TEST(GoldCrash, AKillMidRoundKeepsWhatTheSettersWrote) {
  TempDir dir("gold-crash");
  const KilledChild child = ForkAndKill([&](int fd) { PlayUntilKilled(dir.Path(), fd); },
                                        [](const std::string& reports) { return reports == "ready\n"; });
  ASSERT_TRUE(child.killed) << "the child ended with status " << child.status;
  ASSERT_EQ(child.reports, "ready\n");

  std::string error;
  auto store = SettingsStore::Open(dir.Path(), &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->GetInt("Gold", -1), 200);
  EXPECT_EQ(store->GetInt("CharacterSold_2", -1), 1);
  EXPECT_EQ(store->GetInt("CharacterAvailableForSale_2", -1), 0);
  // No Save ran: the keys only Save writes are absent.
  EXPECT_FALSE(store->HasKey("LastSaveTime"));
}

// Runs in the child: level 1 won by swipes down while the trainee comes on, with its result
// panel up and nothing claimed; reports "ended" once the end has been stored.
void WinUntilKilled(const fs::path& dir, int reportFd) {
  AppOptions opt;
  opt.level = 0;
  opt.start = true;
  SceneGame g(opt, {}, dir);
  GameController& gc = g.Gc();
  for (int i = 0; i < 20 && gc.CurrentGameState != GameController::GameState::End; ++i) {
    g.Swipe({270, 600}, {270, 400});
    g.Frames(100);
  }
  for (int i = 0; i < 1200 && !gc.engameCanvas->ActiveSelf(); ++i) g.Frames(1);
  if (!gc.LastRoundResult()) ::_exit(3);
  const std::string ended = "ended\n";
  if (::write(reportFd, ended.data(), ended.size()) != static_cast<ssize_t>(ended.size())) ::_exit(4);
  for (;;) g.Frames(1);
}

TEST(GoldCrash, AKillRightAfterTheEndKeepsTheRoundsBest) {
  TempDir dir("best-crash");
  const KilledChild child = ForkAndKill([&](int fd) { WinUntilKilled(dir.Path(), fd); },
                                        [](const std::string& reports) { return reports == "ended\n"; });
  ASSERT_TRUE(child.killed) << "the child ended with status " << child.status;
  ASSERT_EQ(child.reports, "ended\n");

  std::string error;
  auto store = SettingsStore::Open(dir.Path(), &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_TRUE(store->HasKey("FB_Best_Level_0_Time"));
  EXPECT_GE(store->GetFloat("FB_Best_Level_0_Time", -1), 0.0f);
  EXPECT_EQ(store->GetInt("FB_Level_0_Wins", -1), 1);
  EXPECT_EQ(store->GetInt("FB_Stats_Level_Played", -1), 1);
  EXPECT_EQ(store->GetInt("FB_Stats_Level_Won", -1), 1);
  EXPECT_EQ(store->GetInt("FB_Stats_Kills", -1), 1);
  EXPECT_EQ(store->GetInt("CharacterAvailableForSale_1", -1), 1) << "stored with the same end";
  // Nothing was claimed: the reward and the Save that follows it never happened.
  EXPECT_EQ(store->GetInt("Gold", 0), 0);
  EXPECT_FALSE(store->HasKey("LastSaveTime"));

  // The next launch shows the best.
  store.reset();
  SceneGame next(dir.Path(), AppOptions{});
  EXPECT_TRUE(next.Gc().Bests().levels[0].fastestWinTenths.has_value());
  EXPECT_EQ(next.Gc().Record().Of(LevelType::Normal).won, 1);
}

}  // namespace
}  // namespace fb::test
