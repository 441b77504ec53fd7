// The developer tools as a reviewer runs them: the replay runner's verdict and the level
// checker's answer on a good and a broken levels folder.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/program_runner.h"

namespace {

namespace fs = std::filesystem;
using fb::test::RunResult;
using fb::test::TempDir;
using fb::test::Tool;

TEST(ReplayRunner, PrintsTheEndStateAndChecksTheOutcome) {
  const TempDir dir("tools");
  const fs::path& d = dir.Path();
  // Level 1's trainee falls to a few swipes down with this seed.
  std::ofstream win(d / "win.txt");
  for (int f = 30; f <= 530; f += 100) win << f << " down 270 600\n" << f + 2 << " move 270 400\n" << f + 4 << " up 270 400\n";
  win.close();
  const std::string round = "--level 0 --start --seed 5 --frames 900 --input " + (d / "win.txt").string();
  const struct {
    std::string extra;
    int code;
    const char* says;
  } cases[] = {
      {"", 0, "outcome win"},
      {" --expect win", 0, "event level_complete level=0 time_spent=3"},
      {" --expect fail", 1, "expected fail, got win"},
      {" --expect maybe", 2, "--expect needs win, fail or none"},
      {" --bogus", 2, "usage: replay_runner"},
  };
  for (const auto& c : cases) {
    RunResult r = Tool("replay_runner", round + c.extra);
    EXPECT_EQ(r.code, c.code) << c.extra << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.extra << "\n" << r.output;
  }
  RunResult idle = Tool("replay_runner", "--frames 10");
  EXPECT_EQ(idle.code, 0);
  EXPECT_NE(idle.output.find("state Menu"), std::string::npos) << idle.output;
  EXPECT_NE(idle.output.find("outcome none"), std::string::npos) << idle.output;
}

TEST(LevelChecker, ValidatesTheGameLevelsAndNamesTheFirstError) {
  RunResult good = Tool("level_checker", "");
  EXPECT_EQ(good.code, 0) << good.output;
  EXPECT_NE(good.output.find("all valid"), std::string::npos) << good.output;
  EXPECT_NE(good.output.find("level_03.json"), std::string::npos) << good.output;

  const TempDir dir("tools");

  const fs::path& d = dir.Path();
  fs::copy(FB_ASSETS_DIR "/levels", d, fs::copy_options::recursive);
  std::string text;
  {
    std::ifstream in(d / "level_02.json");
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  const std::regex index("\"startCameraPositionIndex\":\\s*-?[0-9]+");
  ASSERT_TRUE(std::regex_search(text, index));
  text = std::regex_replace(text, index, "\"startCameraPositionIndex\": \"first\"");
  std::ofstream(d / "level_02.json") << text;
  RunResult bad = Tool("level_checker", d.string());
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.output.find("level_02.json"), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("startCameraPositionIndex"), std::string::npos) << bad.output;
  EXPECT_EQ(Tool("level_checker", "one two").code, 2);
}

}  // namespace
