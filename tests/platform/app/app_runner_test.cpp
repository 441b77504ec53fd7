// The program's run as a whole, on a game of the test's own: what it says and returns when
// the progress it plays cannot be saved.
#include <gtest/gtest.h>

#include "platform/app/app_runner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "support/full_disk_vfs.h"
#include "support/temp_dir.h"

namespace fb::test {
namespace {

// A game of one empty scene that saves once at start, on a disk full or not.
GameSetup SavingGame(bool diskFull) {
  GameSetup g;
  g.startScene = "empty";
  g.install = [](Engine& e, const AppOptions&) { e.RegisterScene("empty", [](Engine&) {}); };
  g.afterStart = [diskFull](Engine& e, const AppOptions&) {
    FullDisk::full = diskFull;
    e.Settings().SetInt("Gold", 3);
    FullDisk::full = false;
  };
  return g;
}

TEST(AppRunner, AHeadlessRunWhoseSaveFailedExitsOneAndSaysWhy) {
  FullDisk::Install();
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "disk full" : "room enough");
    const TempDir dir("run");
    ScopedLogCapture log;
    const int rc = RunApp({"--headless", "--frames", "3", "--seed", "1", "--data-dir", dir.Path().string()},
                          SavingGame(full));
    EXPECT_EQ(rc, full ? 1 : 0);
    bool said = false;
    for (const std::string& line : log.Lines())
      said = said || line.find("progress could not be saved: the disk is full") != std::string::npos;
    EXPECT_EQ(said, full) << testing::PrintToString(log.Lines());
  }
}

}  // namespace
}  // namespace fb::test
