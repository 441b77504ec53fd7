// The program's options: what the parser accepts, what it rejects and what it reads from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app_options.h"

namespace fb::test {
namespace {

// Runs argument lists through ParseAppOptions, comparing just the ok flag, then parses one valid
// list and checks the stored values.
TEST(ProgramOptions, AcceptsTheDocumentedOptionsAndRejectsTheRest) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  // Seeds must fit 32 unsigned bits: 4294967295 is the largest that does, so 4294967296 is
  // refused.
  const Case cases[] = {
      {{"--headless", "--frames", "240", "--data-dir", "/tmp/x"}, true},
      {{"--dt", "0.01", "--seed", "4294967295", "--window", "800x600"}, true},
      {{"--level", "2", "--start", "--character", "3"}, true},
      {{"--bogus"}, false},
      {{"--frames"}, false},
      {{"--frames", "-1"}, false},
      {{"--seed", "4294967296"}, false},
      {{"--window", "800by600"}, false},
      {{"--dt", "0"}, false},
      {{"--character", "10"}, false},
      {{"--idle", "--arena"}, false},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so nothing parsed earlier carries over.
    AppOptions o;
    // The failure label reads args[0], so a case needs at least one argument.
    EXPECT_EQ(ParseAppOptions(c.args, &o).ok, c.ok) << c.args[0];
  }
  AppOptions o;
  ASSERT_TRUE(ParseAppOptions({"--window", "800x600", "--frames", "3"}, &o).ok);
  EXPECT_EQ(o.windowWidth, 800);
  EXPECT_EQ(o.windowHeight, 600);
  EXPECT_EQ(o.frames, 3);
}

}  // namespace
}  // namespace fb::test
