// What is drawn is what cuts: over many seeded rounds of every fighting level and the arena,
// played by an aimed and by a flailing player, the point where a slash met a body it killed,
// or the sword that parried it, lies in the band drawn for that slash at that moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "probe/fight_round.h"
#include "support/temp_dir.h"

namespace fb::probe {
namespace {

struct Case {
  RoundChoice round;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.round.Name(); }

class StruckInBand : public testing::TestWithParam<Case> {};

TEST_P(StruckInBand, EveryKillAndParryMeetsTheDrawnBand) {
  test::TempDir dir("struck-in-band");
  int kills = 0, parries = 0;
  for (PlayStyle style : {PlayStyle::Aimed, PlayStyle::BlindRandom}) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      RoundSetup s;
      s.round = GetParam().round;
      s.style = style;
      s.seed = seed;
      s.maxSeconds = 40;
      s.dataDir = dir.Path();
      const RoundRecord r = PlayRound(s);
      SCOPED_TRACE(testing::Message() << StyleName(style) << ", seed " << seed);
      for (const StruckPoint& k : r.kills)
        EXPECT_TRUE(k.insideBand) << "a kill " << k.offBand << " outside the band, fighters " << k.distance << " apart";
      for (const StruckPoint& p : r.parries)
        EXPECT_TRUE(p.insideBand) << "a parry " << p.offBand << " outside a band, fighters " << p.distance << " apart";
      kills += static_cast<int>(r.kills.size());
      parries += static_cast<int>(r.parries.size());
    }
  }
  EXPECT_GT(kills, 0);
  EXPECT_GT(parries, 0);
}

INSTANTIATE_TEST_SUITE_P(FightingRounds, StruckInBand,
                         testing::Values(Case{{RoundChoice::Level, 1}}, Case{{RoundChoice::Level, 2}},
                                         Case{{RoundChoice::Level, 3}}, Case{{RoundChoice::Level, 4}},
                                         Case{{RoundChoice::Arena, 0}}),
                         [](const testing::TestParamInfo<Case>& i) {
                           return i.param.round.kind == RoundChoice::Arena ? std::string("Arena")
                                                                            : "Level" + std::to_string(i.param.round.level + 1);
                         });

}  // namespace
}  // namespace fb::probe
