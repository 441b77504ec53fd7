#pragma once
// The whole campaign played by the probe's scripted players: which character each level is
// played with, the rules the rounds must keep for the difficulty to be right, and the table of
// how every level went.
#include <string>
#include <vector>

#include "probe/fight_round.h"

namespace fb::probe {

// The characters (shop indices) from the strongest to the weakest in the aimed player's hands:
// its wins over four seeds of seven of the hardest levels, measured with
//   fight_probe --rounds 11,34,36,38,39,62,67 --styles aimed --seeds 4 --seconds 300 --character N
// (27, 26, 24, 22, 21, 21, 15, 14, 13 and 11 of 28). A dearer character is not a stronger one.
inline constexpr int CHARACTERS_BY_STRENGTH[] = {6, 8, 0, 3, 1, 9, 2, 5, 4, 7};

// The strongest character a player who wins each level once can own by level index `level`:
// the starting one or one offered by the levels below it (the economy pays for each offer
// before the next one comes).
int CharacterForLevel(int level);

struct StyleRounds {
  PlayStyle style;
  std::vector<RoundRecord> rounds;
};

struct LevelPlay {
  int level = 0;              // index
  std::string name;           // "Level 3", "Challenge 1"
  std::string kinds;          // the enemies, "Charger, Duelist"
  int character = 0;
  std::vector<StyleRounds> styles;
  const StyleRounds* Rounds(PlayStyle s) const;
};

// How early and late the blind players' wins are compared, in levels from each end.
inline constexpr int BLIND_COMPARED_LEVELS = 20;
// The share of seeds the aimed player must win on every level.
inline constexpr float AIMED_MIN_WIN_SHARE = 0.6f;
// From this level index on the enemies come for a player who stands still, so every round ends
// whatever the player does. Before it a lone enemy that keeps away (the Skirmisher, the Lurker,
// the Madcap) can outlast a player who never goes after it: only the aimed player's rounds
// must end there.
inline constexpr int ENEMIES_COME_FROM_LEVEL = 9;

// One line per broken rule: the aimed player wins at least 60 % of its rounds on every level;
// the blind players win fewer of the last levels than of the first, and some of the first
// fifteen; the still player wins nothing; every round ends (win or loss) before the cut-off of
// `cutOffSeconds` of play: the aimed player's everywhere, everybody's from
// ENEMIES_COME_FROM_LEVEL on.
std::vector<std::string> CampaignFailures(const std::vector<LevelPlay>& levels, float cutOffSeconds);

// A Markdown table with a row per level: its enemies, the character, the aimed, blind and
// still players' wins, and the median and longest round.
std::string CampaignTable(const std::vector<LevelPlay>& levels);

}  // namespace fb::probe
