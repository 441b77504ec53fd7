// The frostblade program as a player or a tool runs it: options, exit codes, saves, replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/store/data_folder_lock.h"
#include "platform/store/settings_store.h"
#include "support/program_runner.h"

namespace fb::test {
namespace {

// Each test runs the frostblade program with a line of arguments and judges it from outside, by
// its exit code, its captured output and the files it leaves. Across the tests, 2 is the code for
// a request or input script that is refused, 1 for a data folder that cannot be used, and 0 for
// success. Tests that touch saves work in a TempDir, where the presence of settings.db tells
// whether the store was opened. Some also use the store or the folder lock directly, before,
// during or after a run, to set up a state or check what the program left.
TEST(Program, BadOptionsPrintUsageAndExitTwo) {
  for (const char* args : {"--bogus", "--frames", "--seed x", "--window 10"}) {
    RunResult r = Frostblade(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.output.find("usage: frostblade"), std::string::npos) << args;
  }
  RunResult help = Frostblade("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
}

// What the program cannot do is refused before any save is opened, each with its reason.
TEST(Program, RequestsItCannotServeExitTwoWithTheirReasonAndTouchNoSave) {
  struct Case {
    const char* args;
    const char* reason;
  };
  // Indexes 10 and -1 lie just outside either end of 0 to 9. The level reason stops at "there
  // are", so the test does not depend on how many levels ship.
  const Case cases[] = {
      {"--headless --screenshot shot.png", "--screenshot needs a window"},
      {"--headless --scene nosuch", "--scene nosuch: no such scene"},
      {"--headless --level 100000", "--level 100000: there are"},
      {"--headless --character 10", "--character needs an index from 0 to 9"},
      {"--headless --character -1", "--character needs an index from 0 to 9"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so a settings.db made by one cannot fail the next.
    const TempDir dir("refuse");
    RunResult r = Frostblade(std::string(c.args) + " --frames 5 --data-dir " + dir.Path().string());
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_FALSE(fs::exists(dir.Path() / "settings.db")) << c.args;
  }
}

TEST(Program, VersionAndHelpSayWhatAndWhere) {
  RunResult version = Frostblade("--version");
  EXPECT_EQ(version.code, 0);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(version.output.rfind("frostblade ", 0), 0u) << version.output;
  EXPECT_NE(version.output.find_first_of("0123456789"), std::string::npos) << version.output;
  // The commit is the one the sources were at when built, not when configured.
  RunResult head = RunCommand("git -C " FB_SOURCE_DIR " rev-parse --short=12 HEAD 2>/dev/null");
  // Without git or outside a checkout the command fails and the commit check is skipped. Taking 12
  // characters drops the newline, and the search text leaves the bracket open, so a longer hash or
  // a suffix still matches.
  if (head.code == 0 && head.output.size() >= 12) {
    EXPECT_NE(version.output.find("(commit " + head.output.substr(0, 12)), std::string::npos) << version.output;
  }
  // --help names the folder saves go to: the one given, else the per-user one.
  RunResult given = Frostblade("--help --data-dir /some/where");
  EXPECT_NE(given.output.find("saves:  /some/where"), std::string::npos) << given.output;
  const TempDir xdg("help-xdg");
  // The variable is set in front of the command, so it holds for this one run and leaves the
  // test's own environment alone.
  RunResult home = RunCommand("XDG_DATA_HOME=" + xdg.String() + " " FB_BINARY_DIR "/src/program/frostblade --help");
  EXPECT_NE(home.output.find("saves:  " + xdg.String() + "/frostblade/"), std::string::npos) << home.output;
  EXPECT_NE(home.output.find("assets: "), std::string::npos) << home.output;
}

// A data folder that cannot be used is said in one line and exits 1; no other folder (such as
// one in the working directory) is used instead.
TEST(Program, AnUnusableDataFolderExitsOneWithItsReason) {
  const TempDir dir("no-data");
  const fs::path& d = dir.Path();
  // A regular file stands where a folder is needed: nothing can be created beneath it, and it is
  // no directory itself.
  std::ofstream(d / "file") << "x";
  const struct {
    const char* what;
    std::string env, args, reason;
  } cases[] = {
      {"the per-user folder cannot be made", "XDG_DATA_HOME=" + (d / "file").string(), "",
       "the per-user data folder cannot be made"},
      {"--data-dir is a file", "", " --data-dir " + (d / "file").string(), "is not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The run starts inside the temporary folder, so a fallback folder made in the working
    // directory would appear there and be caught by the last check of the loop.
    RunResult r = RunCommand("cd " + d.string() + " && " + c.env + " " FB_BINARY_DIR "/src/program/frostblade --headless --seed 1 --frames 5" + c.args);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_FALSE(fs::exists(d / "frostblade-data"));
  }
}

TEST(Program, CheckLevelsValidatesTheShippedLevelsWithoutStartingTheGame) {
  const TempDir dir("check");
  const fs::path& d = dir.Path();
  RunResult r = Frostblade("--check-levels --data-dir " + d.string());
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("numbered levels, idle, arena: all valid"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(d / "settings.db"));
}

TEST(Program, HeadlessRunExitsCleanlyAndCreatesTheStore) {
  const TempDir dir("headless");
  const fs::path& d = dir.Path();
  RunResult r = Frostblade("--headless --frames 240 --data-dir " + d.string());
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(fs::exists(d / "settings.db"));
}

TEST(Program, UnwritableDataDirectoryIsOneClearError) {
  const TempDir dir("blocked");
  const fs::path& d = dir.Path();
  std::ofstream(d / "file") << "x";
  // Here the path goes through a regular file, so the folder "sub" can be neither found nor made.
  RunResult r = Frostblade("--headless --frames 1 --data-dir " + (d / "file" / "sub").string());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("cannot use the data directory"), std::string::npos) << r.output;
}

// One game per data folder: while another holds it (this test, here), a game, an export and
// an import started on it say so and stop without touching the store.
TEST(Program, ASecondGameOnTheSameDataFolderSaysSoAndTouchesNothing) {
  const TempDir dir("twice");
  const fs::path& d = dir.Path();
  // The gold is stored before the lock is taken, giving a known value to compare once the refused
  // runs are over.
  SettingsStore::Open(d, nullptr)->SetInt("Gold", 77);
  std::string error;
  {
    // The lock lasts as long as this variable. The inner block ends it, which the final run needs
    // in order to start.
    auto held = DataFolderLock::Acquire(d, &error, nullptr);
    ASSERT_NE(held, nullptr) << error;
    // in.json is never written, so the import must be refused for the lock before a missing file
    // is reported.
    for (const std::string& args : std::vector<std::string>{"--headless --frames 5", "--export-save " + (d / "out.json").string(),
                                   "--import-save " + (d / "in.json").string()}) {
      RunResult r = Frostblade(args + " --data-dir " + d.string());
      EXPECT_EQ(r.code, 1) << args << "\n" << r.output;
      EXPECT_NE(r.output.find("the game is already running on the data folder " + d.string()), std::string::npos)
          << r.output;
    }
    EXPECT_FALSE(fs::exists(d / "out.json"));
    bool elsewhere = false;
    // A second request from the same process is refused too. The flag starts false, so its true
    // value comes from this call.
    EXPECT_EQ(DataFolderLock::Acquire(d, &error, &elsewhere), nullptr);
    EXPECT_TRUE(elsewhere);
  }
  EXPECT_EQ(SettingsStore::Open(d, nullptr)->GetInt("Gold"), 77);
  RunResult alone = Frostblade("--headless --frames 5 --data-dir " + d.string());
  EXPECT_EQ(alone.code, 0) << alone.output;
}

TEST(Program, MalformedInputScriptNamesFileAndLine) {
  const TempDir dir("script");
  const fs::path& d = dir.Path();
  // The first line is valid and the second lacks its Y, so the expected "in.txt:2" also shows that
  // lines are counted from 1.
  std::ofstream(d / "in.txt") << "0 seed 3\n5 down 10\n";
  RunResult r = Frostblade("--headless --frames 10 --data-dir " + d.string() + " --input " + (d / "in.txt").string());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("in.txt:2: expected 'down X Y'"), std::string::npos) << r.output;
}

TEST(Program, ARecordingReplaysToTheSameRecording) {
  const TempDir dir("replay");
  const fs::path& d = dir.Path();
  // The last event is on frame 9, inside the 12 frames of the run, so each one has its turn before
  // the recording ends.
  std::ofstream(d / "in.txt") << "0 dt 0.01\n3 down 100 300\n4 move 200 320\n6 up 300 330\n8 dt 0.02\n9 key Escape\n";
  RunResult first = Frostblade("--headless --frames 12 --seed 99 --data-dir " + (d / "a").string() + " --input " +
                         (d / "in.txt").string() + " --record " + (d / "rec1.txt").string());
  ASSERT_EQ(first.code, 0) << first.output;
  // No seed is given, and folder "b" is separate from "a", so neither the command line nor the
  // first run's saves can account for a match.
  RunResult second = Frostblade("--headless --frames 12 --data-dir " + (d / "b").string() + " --input " +
                          (d / "rec1.txt").string() + " --record " + (d / "rec2.txt").string());
  ASSERT_EQ(second.code, 0) << second.output;
  std::string rec1 = Slurp(d / "rec1.txt");
  EXPECT_EQ(rec1.rfind("0 seed 99\n", 0), 0u) << rec1;
  EXPECT_NE(rec1.find("3 down 100 300"), std::string::npos);
  // 0.02 has no exact float; the nearest, written with nine significant digits, is 0.0199999996.
  // Nine digits are enough to read back the same float, so the replay's time steps do not drift.
  EXPECT_NE(rec1.find("8 dt 0.0199999996"), std::string::npos) << rec1;
  EXPECT_EQ(rec1, Slurp(d / "rec2.txt")) << "the replay takes the seed from the recording";
}

}  // namespace
}  // namespace fb::test
