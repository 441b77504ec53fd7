// The campaign probe's rules over made-up rounds: a campaign that keeps them passes, and each
// way a level can be too hard, too easy or never end is reported for that level.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "probe/campaign_play.h"

namespace fb::probe {
namespace {

RoundRecord Round(bool won, float seconds = 20, bool ended = true) {
  RoundRecord r;
  r.won = won;
  r.ended = ended;
  r.seconds = seconds;
  return r;
}

// Sixty levels that keep every rule: the aimed player wins 4 of 5, the blind players win now
// and then on the first levels and never on the last, the still player always loses.
std::vector<LevelPlay> Sound() {
  std::vector<LevelPlay> levels;
  for (int i = 0; i < 60; ++i) {
    LevelPlay l;
    l.level = i;
    l.name = "Level " + std::to_string(i + 1);
    l.styles.push_back({PlayStyle::Aimed, {Round(true), Round(true), Round(true), Round(true), Round(false)}});
    l.styles.push_back({PlayStyle::BlindRandom, {Round(i < 20 && i % 4 == 0), Round(false)}});
    l.styles.push_back({PlayStyle::Still, {Round(false, 12)}});
    levels.push_back(std::move(l));
  }
  return levels;
}

std::vector<RoundRecord>& Of(LevelPlay& l, PlayStyle s) {
  for (StyleRounds& r : l.styles)
    if (r.style == s) return r.rounds;
  l.styles.push_back({s, {}});
  return l.styles.back().rounds;
}

TEST(CampaignRules, ASoundCampaignPasses) {
  const std::vector<std::string> f = CampaignFailures(Sound(), 300);
  for (const std::string& line : f) ADD_FAILURE() << line;
}

TEST(CampaignRules, EachBrokenRuleIsNamedWithItsLevel) {
  const struct {
    const char* what;
    std::function<void(std::vector<LevelPlay>&)> spoil;
    const char* says;
  } cases[] = {
      {"the aimed player loses too often",
       [](auto& l) { Of(l[30], PlayStyle::Aimed) = {Round(true), Round(true), Round(false), Round(false), Round(false)}; },
       "Level 31: the aimed player won 2 of 5"},
      {"the still player wins", [](auto& l) { Of(l[12], PlayStyle::Still)[0].won = true; },
       "Level 13: a player who stopped after the first swipe won"},
      {"a round stalls", [](auto& l) { Of(l[40], PlayStyle::BlindRandom)[1] = Round(false, 300, false); },
       "Level 41: 1 blind-random round(s) still going after 300 s"},
      {"a still player's round stalls once the enemies should come for it",
       [](auto& l) { Of(l[9], PlayStyle::Still)[0] = Round(false, 300, false); }, "Level 10: 1 still round(s)"},
      {"blind players win the late levels as often",
       [](auto& l) {
         for (int i = 40; i < 60; ++i) Of(l[i], PlayStyle::BlindRandom)[0].won = i % 4 == 0;
       },
       "of the last 20 levels, not fewer than the"},
      {"blind players win none of the first fifteen",
       [](auto& l) {
         for (int i = 0; i < 15; ++i) Of(l[i], PlayStyle::BlindRandom)[0].won = false;
       },
       "the blind players won none of the first fifteen levels"},
  };
  for (const auto& c : cases) {
    std::vector<LevelPlay> levels = Sound();
    c.spoil(levels);
    std::string all;
    for (const std::string& line : CampaignFailures(levels, 300)) all += line + "\n";
    EXPECT_NE(all.find(c.says), std::string::npos) << c.what << ":\n" << all;
  }
  // Before the tenth level an enemy may keep away from a player who does not go after it, but
  // the aimed player's rounds end there too.
  std::vector<LevelPlay> early = Sound();
  Of(early[8], PlayStyle::Still)[0] = Round(false, 300, false);
  Of(early[8], PlayStyle::BlindRandom)[1] = Round(false, 300, false);
  EXPECT_TRUE(CampaignFailures(early, 300).empty());
  Of(early[8], PlayStyle::Aimed)[4] = Round(false, 300, false);
  EXPECT_EQ(CampaignFailures(early, 300), std::vector<std::string>{"Level 9: 1 aimed round(s) still going after 300 s"});
}

TEST(CampaignRules, EachLevelIsPlayedWithTheStrongestCharacterOwnedByThen) {
  // The sixth character, the strongest, is offered when the twentieth level (index 19) is won.
  const struct {
    int level, character;
  } cases[] = {{0, 0}, {5, 0}, {19, 0}, {20, 6}, {75, 6}};
  for (const auto& c : cases) EXPECT_EQ(CharacterForLevel(c.level), c.character) << "level index " << c.level;
}

TEST(CampaignRules, TheTableHasARowPerLevel) {
  std::vector<LevelPlay> levels = Sound();
  levels.resize(2);
  levels[1].kinds = "Charger, Duelist";
  levels[1].character = 1;
  const std::string t = CampaignTable(levels);
  EXPECT_NE(t.find("| Level 1 |  | 0 | 4/5 | 1/2 | 0/1 | 20.0 | 20.0 |"), std::string::npos) << t;
  EXPECT_NE(t.find("| Level 2 | Charger, Duelist | 1 | 4/5 | 0/2 | 0/1 | 20.0 | 20.0 |"), std::string::npos) << t;
}

}  // namespace
}  // namespace fb::probe
