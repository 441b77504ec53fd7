// The game killed in the middle of a round, right after purchase-like setters and before any
// Save: the next launch finds what the setters wrote.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scene_fixture.h"

namespace fb::test {
namespace {

// Runs in the child: a round of level 1 under way, gold and a character bought as the shop
// buys them, then frames until the parent kills the process. Reports its data directory
// (which a killed process leaves behind) once the setters have returned. Never returns.
[[noreturn]] void PlayUntilKilled(int reportFd) {
  AppOptions opt;
  opt.level = 0;
  opt.start = true;
  SceneGame g(opt, [](SettingsStore& s) { s.SetInt("Gold", 500); });
  g.Swipe({270, 400}, {270, 600});
  GameController& gc = g.Gc();
  if (gc.CurrentGameState != GameController::GameState::Active) ::_exit(3);
  gc.SetGold(gc.Gold() - 300);
  gc.SetCharacterSold(2, true);
  gc.SetCharacterAvailableForSale(2, false);
  const std::string dir = g.dir.string() + "\n";
  if (::write(reportFd, dir.data(), dir.size()) != static_cast<ssize_t>(dir.size())) ::_exit(4);
  for (;;) g.Frames(1);
}

TEST(GoldCrash, AKillMidRoundKeepsWhatTheSettersWrote) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    PlayUntilKilled(fds[1]);
  }
  ::close(fds[1]);
  std::string dir;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') dir += c;
  ::kill(pid, SIGKILL);
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with status " << status;
  ASSERT_FALSE(dir.empty());

  std::string error;
  auto store = SettingsStore::Open(dir, &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->GetInt("Gold", -1), 200);
  EXPECT_EQ(store->GetInt("CharacterSold_2", -1), 1);
  EXPECT_EQ(store->GetInt("CharacterAvailableForSale_2", -1), 0);
  // No Save ran: the keys only Save writes are absent.
  EXPECT_FALSE(store->HasKey("LastSaveTime"));
  store.reset();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace fb::test
