// The fight probe as a maintainer runs it: a short run prints a table row for each round and
// play style, the same table whether the rounds are played in one process or several, the idle
// mode in a table of its own, a round's script that the program replays to the frames it
// names, and bad options give the usage and exit code 2.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace {

using fb::test::RunResult;
using fb::test::Tool;

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(FightProbe, PrintsARowForEachRoundAndStyleWhateverTheNumberOfProcesses) {
  const std::string round = "--rounds 1,arena --styles aimed,blind-random --seeds 2 --seconds 20";
  RunResult one = Tool("fight_probe", round);
  ASSERT_EQ(one.code, 0) << one.output;
  EXPECT_TRUE(Has(one.output, "| round | style | won | round s | swipe to cut s | kill distance |")) << one.output;
  // The first level's dummy falls to the aimed player in both rounds.
  EXPECT_TRUE(Has(one.output, "| level 1 | aimed | 2/2 |")) << one.output;
  for (const char* row : {"| level 1 | blind-random |", "| arena | aimed |", "| arena | blind-random |"})
    EXPECT_TRUE(Has(one.output, row)) << row << "\n" << one.output;
  EXPECT_FALSE(Has(one.output, "most snowballs at once")) << "no idle rounds were asked for";

  RunResult two = Tool("fight_probe", round + " --jobs 2");
  ASSERT_EQ(two.code, 0) << two.output;
  EXPECT_EQ(two.output, one.output) << "the rounds are seeded: the processes change nothing";
}

TEST(FightProbe, IdleRoundsGetTheirOwnTable) {
  RunResult r = Tool("fight_probe", "--rounds idle --styles still --seeds 1 --idle-seconds 30");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "| round | style | minutes | most snowballs at once | bumps a minute |")) << r.output;
  EXPECT_TRUE(Has(r.output, "| idle | still | 0.5 |")) << r.output;
  EXPECT_FALSE(Has(r.output, "kill distance")) << r.output;
}

TEST(FightProbe, ARoundsScriptReplaysToTheFramesItNames) {
  // The screenshot of a kill is taken by replaying the probe's script up to the frame it names:
  // the program must reach that kill in that very frame, not one frame sooner or later.
  const fb::test::TempDir dir("fight-probe");
  const std::string script = (dir.Path() / "round.txt").string();
  RunResult probe = Tool("fight_probe", "--rounds 2 --styles aimed --seeds 1 --first-seed 3 --script " + script);
  ASSERT_EQ(probe.code, 0) << probe.output;
  std::stringstream text;
  text << std::ifstream(script).rdbuf();
  std::smatch m;
  const std::string s = text.str();
  ASSERT_TRUE(std::regex_search(s, m, std::regex("# frame ([0-9]+): a kill by the player"))) << s;
  const int kill = std::stoi(m[1]);
  const struct {
    int frames;
    const char* enemy;
  } cases[] = {{kill, "enemy    alive"}, {kill + 1, "enemy    dead"}};
  for (const auto& c : cases) {
    RunResult r = Tool("replay_runner", "--level 1 --start --seed 3 --input " + script + " --frames " + std::to_string(c.frames));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(Has(r.output, c.enemy)) << c.frames << " frames\n" << r.output;
  }
}

TEST(FightProbe, BadOptionsGiveTheUsage) {
  for (const char* args : {"--rounds 99", "--styles dancing", "--seeds", "--jobs 0", "--bogus 1", "--script x.txt --seeds 2"}) {
    RunResult r = Tool("fight_probe", args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
    EXPECT_TRUE(Has(r.output, "usage: fight_probe")) << args << "\n" << r.output;
  }
  EXPECT_EQ(Tool("fight_probe", "--help").code, 0);
}

}  // namespace
