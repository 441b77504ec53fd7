// The campaign probe's rules over made-up rounds: a campaign that keeps them passes, and each
// way a level can be too hard, too easy, fall to a trick or never end is reported for that
// level.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "probe/campaign_play.h"

namespace fb::probe {
namespace {

RoundRecord Round(bool won, float seconds = 20, bool ended = true, float hintAt = -1) {
  RoundRecord r;
  r.won = won;
  r.ended = ended;
  r.seconds = seconds;
  r.hintAt = hintAt;
  return r;
}

// `won` rounds won of `of`.
std::vector<RoundRecord> Wins(int won, int of) {
  std::vector<RoundRecord> v;
  for (int i = 0; i < of; ++i) v.push_back(Round(i < won));
  return v;
}

// Sixty levels and sixteen challenges that keep every rule: the screen player wins all of the
// first ten, 4 of 5 up to Level 50, then 3 of 5 (the challenges too); the aimed player 4 of 5;
// the one-trick players one round in eight from Level 11 on and none of the challenges; the
// random swiper only early; the still player never.
std::vector<LevelPlay> Sound() {
  std::vector<LevelPlay> levels;
  for (int i = 0; i < 76; ++i) {
    LevelPlay l;
    l.level = i;
    l.challenge = i >= 60;
    l.name = l.challenge ? "Challenge " + std::to_string(i - 59) : "Level " + std::to_string(i + 1);
    l.styles.push_back({PlayStyle::ScreenAimed, Wins(i < 10 ? 5 : i < 50 ? 4 : 3, 5)});
    l.styles.push_back({PlayStyle::Aimed, Wins(4, 5)});
    l.styles.push_back({PlayStyle::OneTrick, Wins(i < 10 ? 3 : l.challenge ? 0 : 1, 8)});
    l.styles.push_back({PlayStyle::BlindRandom, Wins(i < 10 && i % 4 == 0 ? 1 : 0, 2)});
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
  using Levels = std::vector<LevelPlay>;
  const struct {
    const char* what;
    std::function<void(Levels&)> spoil;
    const char* says;
  } cases[] = {
      {"the aimed player loses too often", [](Levels& l) { Of(l[30], PlayStyle::Aimed) = Wins(2, 5); },
       "Level 31: the aimed player won 2 of 5"},
      {"a one-trick player wins a level", [](Levels& l) { Of(l[11], PlayStyle::OneTrick) = Wins(2, 8); },
       "Level 12: the one-trick players won 2 of 8, more than 20 %"},
      {"a one-trick player wins a challenge", [](Levels& l) { Of(l[62], PlayStyle::OneTrick) = Wins(1, 8); },
       "Challenge 3: the one-trick players won 1 of 8, more than 5 %"},
      {"random swiping wins a level", [](Levels& l) { Of(l[19], PlayStyle::BlindRandom) = Wins(1, 2); },
       "Level 20: the random swiper won 1 of 2, more than 10 %"},
      {"random swiping wins a challenge",
       [](Levels& l) { Of(l[70], PlayStyle::BlindRandom) = Wins(1, 20); }, "Challenge 11: the random swiper won 1 of 20"},
      {"a level too hard for the screen player", [](Levels& l) { Of(l[35], PlayStyle::ScreenAimed) = Wins(2, 5); },
       "Level 36: the screen player won 2 of 5"},
      {"a steep step",
       [](Levels& l) {
         Of(l[19], PlayStyle::ScreenAimed) = Wins(5, 5);
         Of(l[20], PlayStyle::ScreenAimed) = Wins(3, 5);
       },
       "Level 21: the screen player's wins fell from 100 % on Level 20 to 60 %"},
      {"a hard start",
       [](Levels& l) {
         for (int i = 0; i < 10; ++i) Of(l[i], PlayStyle::ScreenAimed) = Wins(4, 5);
       },
       "the screen player won 40 of 50 rounds of Levels 1-10, fewer than 85 %"},
      {"the last ten levels easier than the ten before",
       [](Levels& l) {
         for (int i = 50; i < 60; ++i) Of(l[i], PlayStyle::ScreenAimed) = Wins(5, 5);
       },
       "the screen player won 100 % of Levels 51-60, no fewer than the 80 % of Levels 41-50"},
      {"the last ten levels no harder than the ten before",
       [](Levels& l) {
         for (int i = 50; i < 60; ++i) Of(l[i], PlayStyle::ScreenAimed) = Wins(4, 5);
       },
       "the screen player won 80 % of Levels 51-60, no fewer than the 80 % of Levels 41-50"},
      {"a challenge easier than the last levels", [](Levels& l) { Of(l[61], PlayStyle::ScreenAimed) = Wins(4, 5); },
       "Challenge 2: the screen player won 4 of 5, more than the 60 % of a middling level of Levels 51-60"},
      {"the still player wins", [](Levels& l) { Of(l[12], PlayStyle::Still)[0].won = true; },
       "Level 13: a player who stopped after the first swipe won"},
      {"a round stalls", [](Levels& l) { Of(l[40], PlayStyle::BlindRandom)[1] = Round(false, 300, false); },
       "Level 41: 1 blind-random round(s) still going after 300 s"},
      {"a still player's round stalls once the enemies should come for it",
       [](Levels& l) { Of(l[9], PlayStyle::Still)[0] = Round(false, 300, false, 60); }, "Level 10: 1 still round(s)"},
      {"a still player is never told to go after the enemy",
       [](Levels& l) { Of(l[3], PlayStyle::Still)[0] = Round(false, 300, false); },
       "Level 4: a still round went 300 s, the hint to go after the enemy never shown"},
      {"the hint comes late", [](Levels& l) { Of(l[20], PlayStyle::Still)[0] = Round(false, 140, true, 90); },
       "Level 21: a still round went 140 s, the hint to go after the enemy shown only after 90 s"},
  };
  for (const auto& c : cases) {
    Levels levels = Sound();
    c.spoil(levels);
    std::string all;
    for (const std::string& line : CampaignFailures(levels, 300)) all += line + "\n";
    EXPECT_NE(all.find(c.says), std::string::npos) << c.what << ":\n" << all;
  }
  // Before the tenth level an enemy may keep away from a player who does not go after it (once
  // the player has been told to), but the aimed players' rounds end there too; and the blind
  // players' caps begin at Level 11. From there a still player may lose after the hint, within
  // the cut-off, or before a minute is up without one.
  Levels early = Sound();
  Of(early[8], PlayStyle::Still)[0] = Round(false, 300, false, 60.5f);
  Of(early[12], PlayStyle::Still)[0] = Round(false, 250, true, 60.0f);
  Of(early[13], PlayStyle::Still)[0] = Round(false, 61.5f);
  Of(early[8], PlayStyle::BlindRandom)[1] = Round(false, 300, false);
  Of(early[9], PlayStyle::OneTrick) = Wins(8, 8);
  EXPECT_TRUE(CampaignFailures(early, 300).empty());
  Of(early[8], PlayStyle::ScreenAimed)[4] = Round(true, 300, false);
  EXPECT_EQ(CampaignFailures(early, 300), std::vector<std::string>{"Level 9: 1 screen round(s) still going after 300 s"});
}

TEST(CampaignRules, EachOfferIsBoughtAsSoonAsTheGoldOfWinningEachLevelOnceAffordsIt) {
  // A hundred gold a level; the first offers (at level indices 0, 1 and 4) cost 150, 300, 600.
  LevelCatalog catalog;
  catalog.levels.resize(20);
  for (LevelEntry& e : catalog.levels) e.winBase = 100;
  const struct {
    int level, character;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {10, 2}, {11, 3}, {40, 3}};
  for (const auto& c : cases) EXPECT_EQ(CharacterForLevel(catalog, c.level), c.character) << "level index " << c.level;
}

TEST(CampaignRules, TheTableHasARowPerLevel) {
  std::vector<LevelPlay> levels = Sound();
  levels.resize(2);
  levels[1].kinds = "Charger, Duelist";
  levels[1].character = 1;
  const std::string t = CampaignTable(levels);
  EXPECT_NE(t.find("| Level 1 |  | 0 | 5/5 | 4/5 | 3/8 | 1/2 | 0/1 | 20.0 | 20.0 |"), std::string::npos) << t;
  EXPECT_NE(t.find("| Level 2 | Charger, Duelist | 1 | 5/5 | 4/5 | 3/8 | 0/2 | 0/1 | 20.0 | 20.0 |"), std::string::npos) << t;
}

}  // namespace
}  // namespace fb::probe
