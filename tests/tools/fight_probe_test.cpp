// The fight probe as a maintainer runs it: a short run prints a table row for each round and
// play style, the same table whether the rounds are played in one process or several, the idle
// mode in a table of its own, and bad options give the usage and exit code 2.
#include <gtest/gtest.h>

#include <string>

#include "support/program_runner.h"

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

TEST(FightProbe, BadOptionsGiveTheUsage) {
  for (const char* args : {"--rounds 99", "--styles dancing", "--seeds", "--jobs 0", "--bogus 1"}) {
    RunResult r = Tool("fight_probe", args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
    EXPECT_TRUE(Has(r.output, "usage: fight_probe")) << args << "\n" << r.output;
  }
  EXPECT_EQ(Tool("fight_probe", "--help").code, 0);
}

}  // namespace
