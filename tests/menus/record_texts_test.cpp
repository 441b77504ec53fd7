// What the result panel and the STATS screen write for a player's numbers: a best's line with
// and without the one it beat, singular and plural, none for a first count of nothing, times to a tenth, durations past an hour,
// and numbers no clock should show (negative, not finite).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "session/round_result.h"
#include "menus/stats_menu_controller.h"

namespace fb::test {
namespace {

using Kind = RoundResult::BestKind;

TEST(RecordTexts, BestLinesSayWhatWasBeatenOrWhatStands) {
  const struct {
    RoundResult::Best best;
    const char* line;
  } cases[] = {
      {{Kind::LevelTime, std::nullopt, 123, true}, "NEW BEST 12.3 s"},
      {{Kind::LevelTime, 140, 123, true}, "NEW BEST 12.3 s (was 14.0 s)"},
      {{Kind::LevelTime, 100, 123, false}, "BEST 10.0 s"},
      {{Kind::ArenaKills, 0, 1, true}, "NEW BEST 1 KILL (was 0 KILLS)"},
      {{Kind::ArenaKills, 9, 2, false}, "BEST 9 KILLS"},
      {{Kind::ArenaTime, 5, 612, true}, "NEW BEST 61.2 s SURVIVED (was 0.5 s SURVIVED)"},
      {{Kind::IdleGold, std::nullopt, 7, true}, "NEW BEST 7 GOLD"},
      {{Kind::IdleGold, std::nullopt, 0, true}, nullptr},
      {{Kind::ArenaKills, std::nullopt, 0, true}, nullptr},
      {{Kind::ArenaKills, 0, 0, false}, "BEST 0 KILLS"},
  };
  for (const auto& c : cases) {
    RoundResult r;
    r.bests = {c.best};
    EXPECT_EQ(r.BestLines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
}

TEST(RecordTexts, DurationsReadAsAClock) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {0, "0:00"},        {59.9f, "0:59"},    {60, "1:00"},       {3599, "59:59"},
      {3600, "1:00:00"},  {90061, "25:01:01"}, {-5, "0:00"},       {std::numeric_limits<float>::quiet_NaN(), "0:00"},
      {std::numeric_limits<float>::infinity(), "0:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatsMenuController::DurationText(c.seconds), c.text) << c.seconds;
  // The largest float is a long time (held at the float nearest 1e15 s), not a wrapped one.
  EXPECT_EQ(StatsMenuController::DurationText(3.4e38f), "277777774164:11:44");
}

}  // namespace
}  // namespace fb::test
