// The developer tools as a reviewer runs them: the replay runner's verdict and the level
// checker's answer on a good and a broken levels folder.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/program_runner.h"

namespace {

namespace fs = std::filesystem;
using fb::test::RunResult;
using fb::test::Slurp;
using fb::test::TempDir;
using fb::test::Tool;

// Runs one scripted round under several options. The exit code tells the cases apart: 0 when the
// round ran and met any expectation, 1 when the outcome differs from the expected one, 2 for bad
// options.
TEST(ReplayRunner, PrintsTheEndStateAndChecksTheOutcome) {
  const TempDir dir("tools");
  const fs::path& d = dir.Path();
  // Level 1's trainee falls to a few swipes down with this seed.
  std::ofstream win(d / "win.txt");
  // Six swipes, 100 frames apart, from frame 30 to frame 530. The first presses at frame 30, moves
  // 200 pixels down at 32 and releases at 34.
  for (int f = 30; f <= 530; f += 100) win << f << " down 270 600\n" << f + 2 << " move 270 400\n" << f + 4 << " up 270 400\n";
  // The script must be flushed to disk before the tool opens it.
  win.close();
  const std::string round = "--level 0 --start --seed 5 --frames 900 --input " + (d / "win.txt").string();
  // `extra` is appended to the common options, and `says` need only occur somewhere in the output.
  // So "time_spent=3" also matches a longer number that begins with 3.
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
  // Without --start the program stays in the menu, so there is no outcome to report.
  RunResult idle = Tool("replay_runner", "--frames 10");
  EXPECT_EQ(idle.code, 0);
  EXPECT_NE(idle.output.find("state Menu"), std::string::npos) << idle.output;
  EXPECT_NE(idle.output.find("outcome none"), std::string::npos) << idle.output;
}

// Checks the game's own levels first, then a copy spoilt in two ways, one after the other: a value
// that does not load, and a set of files that load but break a rule between levels.
TEST(LevelChecker, ValidatesTheGameLevelsAndNamesTheFirstError) {
  RunResult good = Tool("level_checker", "");
  EXPECT_EQ(good.code, 0) << good.output;
  EXPECT_NE(good.output.find("all valid"), std::string::npos) << good.output;
  EXPECT_NE(good.output.find("level_03.json"), std::string::npos) << good.output;

  const TempDir dir("tools");

  const fs::path& d = dir.Path();
  // Works on a copy, so the game's own level files stay untouched.
  fs::copy(FB_ASSETS_DIR "/levels", d, fs::copy_options::recursive);
  std::string text = Slurp(d / "level_02.json");
  const std::regex arena("\"arena\":\\s*\"[A-Za-z]+\"");
  // regex_replace returns the text unchanged when nothing matches, so this makes sure that the
  // file really gets spoilt.
  ASSERT_TRUE(std::regex_search(text, arena));
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // checker runs.
  std::ofstream(d / "level_02.json") << std::regex_replace(text, arena, "\"arena\": \"cellar\"");
  RunResult bad = Tool("level_checker", d.string());
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.output.find("level_02.json: field 'arena': expected the name of one of the arenas"), std::string::npos)
      << bad.output;
  // A file that loads but breaks a rule of the campaign: the second level costs less than the first.
  std::ofstream(d / "level_02.json") << text;
  text = Slurp(d / "index.json");
  const std::regex secondCost("(\"file\": \"level_02.json\", \"energyCost\": )[0-9]+");
  ASSERT_TRUE(std::regex_search(text, secondCost));
  // "$01" is the first group written with two digits, and the last 1 is the new cost:
  // `"energyCost": 5` would become `"energyCost": 1`. Written as "$11" it would mean group eleven.
  std::ofstream(d / "index.json") << std::regex_replace(text, secondCost, "$011");
  RunResult rule = Tool("level_checker", d.string());
  EXPECT_EQ(rule.code, 1);
  EXPECT_NE(rule.output.find("level_02.json: costs less energy than the level before it"), std::string::npos) << rule.output;
  // More than one folder is a usage error, hence 2 and not the 1 of an invalid level.
  EXPECT_EQ(Tool("level_checker", "one two").code, 2);
}

TEST(LevelChecker, EconomyTablesShowEachOfferAndTheEnergyOfTheWholeCampaign) {
  RunResult r = Tool("level_checker", "--economy");
  ASSERT_EQ(r.code, 0) << r.output;
  // Samples both tables by their headings and a few cells. Indices count from 0 and run on into
  // the challenges, so 75 for Challenge 16 puts the first challenge at 60.
  for (const char* line : {"| index | level | reward | gold earned so far | offered (price) | prices so far | affordable after |",
                           "| 0 | Level 1 |", "character 1 (150)", "character 9 (5000)",
                           "| index | level | energy cost | refills in | energy spent so far | back at zero after |",
                           "| 75 | Challenge 16 |"})
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
  EXPECT_EQ(r.output.find("| never |"), std::string::npos) << "a character that the campaign's gold never pays for";
}

}  // namespace
