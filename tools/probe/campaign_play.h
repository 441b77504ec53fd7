#pragma once
// The whole campaign played by the probe's scripted players: which character each level is
// played with, the rules the rounds must keep for the difficulty to be right for every kind of
// player, and the table of how every level went.
#include <string>
#include <vector>

#include "world/level_data.h"
#include "probe/fight_round.h"

namespace fb::probe {

// The character (shop index) a player owns at level index `level` who wins each level below it
// once, at its base reward, and buys each offered character as soon as the gold affords it:
// the last one bought, or the starting one.
int CharacterForLevel(const LevelCatalog& catalog, int level);

struct StyleRounds {
  PlayStyle style;
  std::vector<RoundRecord> rounds;
};

struct LevelPlay {
  int level = 0;              // index
  std::string name;           // "Level 3", "Challenge 1"
  std::string kinds;          // the enemies, "Charger, Duelist"
  int character = 0;
  bool challenge = false;
  std::vector<StyleRounds> styles;
  const StyleRounds* Rounds(PlayStyle s) const;
  // The share (0..1) of a style's rounds won; -1 without rounds.
  float Share(PlayStyle s) const;
};

// The one-trick players' rhythms, seconds between swipes: direction d's k-th seed swipes at
// ONE_TRICK_RHYTHMS[(d + k) % 4], so the eight directions meet every rhythm over four seeds.
inline constexpr float ONE_TRICK_RHYTHMS[] = {0.25f, 0.5f, 0.75f, 1.0f};

// The rules, as shares of each style's rounds won (0..1).
struct CurveRules {
  int firstHardLevel = 10;           // index: from Level 11 on the blind players must fail
  float oneTrickLevelMax = 0.2f;     // of any numbered level from there on
  float oneTrickChallengeMax = 0.05f;
  float randomLevelMax = 0.1f;       // and none of any challenge
  float screenFirstTenMin = 0.85f;   // the first ten levels together
  float screenLevelMin = 0.45f;      // every numbered level
  float screenStepMax = 0.25f;       // the largest fall from one numbered level to the next
  float aimedMin = 0.6f;             // the game's-eye player, every level
  // From this level index on the enemies come for a player who stands still, so every round
  // ends whatever the player does. Before it a lone enemy may be slow to (one that keeps away
  // comes only after the hint to go after it, a minute in; a Madcap wanders): only the aimed
  // players' rounds must end there.
  int enemiesComeFrom = 9;
};
inline constexpr CurveRules CURVE_RULES{};

// One line per broken rule: the one-trick and random players' caps from Level 11 on and on the
// challenges; the screen player's curve (at least 85 % of the first ten levels together, no
// numbered level under 45 %, no fall over 25 points from one level to the next, Levels 51-60
// harder than 41-50, each challenge at most the median of Levels 51-60); the aimed player
// at least 60 % everywhere; the still player winning nothing, and shown the hint to go after the
// enemy by the time a round of its has lasted a minute; and every round ending before the
// cut-off of `cutOffSeconds` of play: the aimed players' everywhere, everybody's from
// enemiesComeFrom on (so from there the still player loses every level, by the enemies'
// doing or, after the hint, by those that kept away coming to fight).
std::vector<std::string> CampaignFailures(const std::vector<LevelPlay>& levels, float cutOffSeconds,
                                          const CurveRules& rules = CURVE_RULES);

// A Markdown table with a row per level: its enemies, the character, every player's wins, and
// the screen player's median round and the longest round.
std::string CampaignTable(const std::vector<LevelPlay>& levels);

}  // namespace fb::probe
