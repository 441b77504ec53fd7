// The game killed in the middle of a round, right after purchase-like setters and before any
// Save: the next launch finds what the setters wrote.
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

}  // namespace
}  // namespace fb::test
