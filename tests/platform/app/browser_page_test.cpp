// The page address's query string as the program's options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app_options.h"
#include "platform/app/browser_page.h"

namespace fb::test {
namespace {

using Args = std::vector<std::string>;

struct QueryCase {
  const char* query;
  Args args;
};

TEST(QueryArgs, GiveTheOptionsInTheSameWords) {
  const QueryCase cases[] = {QueryCase{"", {}}, QueryCase{"?", {}},
                      QueryCase{"?level=3&start&seed=5&character=2",
                                {"--level", "3", "--start", "--seed", "5", "--character", "2"}},
                      // The leading '?' is optional; empty pairs and a fragment are dropped.
                      QueryCase{"level=3&&start#menu", {"--level", "3", "--start"}},
                      // Keys that are no option of a page (a tracker's, a file option) are skipped.
                      QueryCase{"?utm_source=x&data-dir=/etc&input=a&start", {"--start"}},
                      // Flags take 1 or true, or nothing; any other value leaves them out.
                      QueryCase{"?start=1&idle=true&arena=0&timing=no", {"--start", "--idle"}},
                      // Percent escapes and '+' decode; a broken escape stands for itself.
                      QueryCase{"?scene=main%20scene&level=%33&seed=1+2&character=%zz",
                                {"--scene", "main scene", "--level", "3", "--seed", "1 2", "--character", "%zz"}},
                      // A valued key without its value is handed on for the parser to refuse.
                      QueryCase{"?level", {"--level"}}, QueryCase{"?level=", {"--level", ""}}};
  for (const QueryCase& c : cases) EXPECT_EQ(ArgsFromQuery(c.query), c.args) << c.query;
}

// What the query gives must pass the option parser or be refused by it, never get past it.
TEST(QueryArgs, ReachTheOptionParser) {
  AppOptions o;
  ASSERT_TRUE(ParseAppOptions(ArgsFromQuery("?level=3&start&seed=5&character=2"), &o).ok);
  EXPECT_EQ(o.level, 3);
  EXPECT_TRUE(o.start);
  EXPECT_EQ(o.seed, 5u);
  EXPECT_EQ(o.character, 2);
  for (const char* bad : {"?level", "?level=x", "?seed=-1", "?character=99", "?level=1&idle"}) {
    AppOptions b;
    EXPECT_FALSE(ParseAppOptions(ArgsFromQuery(bad), &b).ok) << bad;
  }
}

}  // namespace
}  // namespace fb::test
