/*
 * Judges simulated playthroughs of the campaign and estimates which character a player would own
 * at a given level. Each LevelPlay holds rounds grouped by play style; these are reduced to wins
 * over rounds, and both the failure list and the Markdown table are built from those tallies.
 * CampaignFailures checks each level by itself, against the played level before it, and finally in
 * groups of ten, so it needs the levels in campaign order. A style without rounds counts as not
 * played rather than as lost. Nothing here runs a round or keeps state between calls.
 */
#include "probe/campaign_play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "world/character_prices.h"
#include "game/game_controller.h"
#include "probe/fight_summary.h"

namespace fb::probe {

namespace {

// Share gives 0 for an empty tally, the same as for all rounds lost, so callers test `rounds`
// first where the difference matters.
struct Tally {
  int won = 0, rounds = 0;
  float Share() const { return rounds ? static_cast<float>(won) / static_cast<float>(rounds) : 0.0f; }
  void Add(const Tally& t) { won += t.won, rounds += t.rounds; }
};

// The hint to go after an enemy comes a minute into a round nobody closes in; a frame's or a
// slow motion's worth later is still on time.
constexpr float HINT_LATEST = GameController::STANDOFF_HINT_SECONDS + 2.0f;

// A style the level was not played in gives an empty tally, not an error.
Tally Count(const LevelPlay& l, PlayStyle style) {
  Tally t;
  if (const StyleRounds* s = l.Rounds(style))
    for (const RoundRecord& r : s->rounds) t.won += r.won, ++t.rounds;
  return t;
}

// Rounds to whole percent for display only: 0.604 and 0.596 both read "60 %", though the checks
// compare the unrounded shares.
std::string Percent(float share) { return Fmt("%.0f %%", 100.0 * share); }

std::string Of(const Tally& t) { return std::to_string(t.won) + " of " + std::to_string(t.rounds); }

// The numbered levels from `first` to `last` (1-based names), the screen player's rounds together.
Tally ScreenOver(const std::vector<LevelPlay>& levels, int first, int last) {
  // Adds up rounds before dividing, so a level played more often weighs more: 1 of 2 and 8 of 8
  // make 9 of 10, not the mean of 50 % and 100 %.
  Tally t;
  for (const LevelPlay& l : levels)
    if (!l.challenge && l.level + 1 >= first && l.level + 1 <= last) t.Add(Count(l, PlayStyle::ScreenAimed));
  return t;
}

}  // namespace

// Replays the wins of the levels before the zero-based `level`, each won once at its base reward,
// and returns the last character bought. Level 0 has no wins behind it and gives 0.
int CharacterForLevel(const LevelCatalog& catalog, int level) {
  long long gold = 0;
  int owned = 0, nextToBuy = 1;
  std::vector<bool> offered(CHARACTER_PRICES.size(), false);
  for (int won = 0; won < level && won < static_cast<int>(catalog.levels.size()); ++won) {
    // The reward is added before the purchases below, so a win can pay for the character it
    // offers.
    gold += catalog.levels[static_cast<size_t>(won)].winBase;
    if (const int c = GameController::CharacterOfferedForLevel(won); c > 0) offered[static_cast<size_t>(c)] = true;
    // The offers come in shop order; each is bought the moment its price is there.
    while (nextToBuy < static_cast<int>(CHARACTER_PRICES.size()) && offered[static_cast<size_t>(nextToBuy)] &&
           gold >= CHARACTER_PRICES[static_cast<size_t>(nextToBuy)]) {
      // Paying here keeps gold from being counted twice: with 500 gold and offered characters at
      // 200 and 250, both are bought and 50 is left.
      gold -= CHARACTER_PRICES[static_cast<size_t>(nextToBuy)];
      owned = nextToBuy++;
    }
  }
  return owned;
}

// The pointer leads into `styles`, so it holds only while that list is unchanged; null means the
// style was not played.
const StyleRounds* LevelPlay::Rounds(PlayStyle s) const {
  for (const StyleRounds& r : styles)
    if (r.style == s) return &r;
  return nullptr;
}

// Returns -1 for a style without rounds, which keeps it apart from a real share of 0.
float LevelPlay::Share(PlayStyle s) const {
  const Tally t = Count(*this, s);
  return t.rounds ? t.Share() : -1.0f;
}

// Returns one message per broken rule, and an empty list when none is broken. `cutOffSeconds` only
// appears in the text; whether a round stalled is read from its `ended` flag.
std::vector<std::string> CampaignFailures(const std::vector<LevelPlay>& levels, float cutOffSeconds, const CurveRules& rules) {
  std::vector<std::string> out;
  // Reaching the cap is allowed, and the small slack absorbs float rounding. With a cap of 0, a
  // single win in 20 rounds (0.05) already fails.
  const auto over = [&](const LevelPlay& l, PlayStyle s, float cap, const char* who) {
    const Tally t = Count(l, s);
    if (t.rounds && t.Share() > cap + 1e-6f)
      out.push_back(l.name + ": the " + who + " won " + Of(t) + ", more than " + Percent(cap));
  };
  // Gathered before the main loop because the challenge levels are measured against this median
  // wherever they stand in the list.
  std::vector<float> lastTen;
  for (const LevelPlay& l : levels)
    if (!l.challenge && l.level + 1 >= 51 && l.level + 1 <= 60 && l.Share(PlayStyle::ScreenAimed) >= 0)
      lastTen.push_back(l.Share(PlayStyle::ScreenAimed));
  const float lastTenMedian = lastTen.empty() ? -1.0f : Median(lastTen);
  const LevelPlay* previous = nullptr;
  for (const LevelPlay& l : levels) {
    const Tally aimed = Count(l, PlayStyle::Aimed);
    if (aimed.rounds && aimed.Share() < rules.aimedMin) out.push_back(l.name + ": the aimed player won " + Of(aimed));
    if (l.level >= rules.firstHardLevel) {
      over(l, PlayStyle::OneTrick, l.challenge ? rules.oneTrickChallengeMax : rules.oneTrickLevelMax, "one-trick players");
      over(l, PlayStyle::BlindRandom, l.challenge ? 0.0f : rules.randomLevelMax, "random swiper");
    }
    const Tally screen = Count(l, PlayStyle::ScreenAimed);
    if (screen.rounds && !l.challenge) {
      if (screen.Share() < rules.screenLevelMin) out.push_back(l.name + ": the screen player won " + Of(screen));
      // Only a drop counts, since a rise makes the difference negative: from 0.80 to 0.50 is a
      // step of 0.30.
      if (previous && previous->Share(PlayStyle::ScreenAimed) - screen.Share() > rules.screenStepMax + 1e-6f)
        out.push_back(l.name + ": the screen player's wins fell from " + Percent(previous->Share(PlayStyle::ScreenAimed)) +
                      " on " + previous->name + " to " + Percent(screen.Share()));
      // Challenges and levels without screen rounds leave `previous` alone, so the next step is
      // measured across them.
      previous = &l;
    }
    if (screen.rounds && l.challenge && lastTenMedian >= 0 && screen.Share() > lastTenMedian + 1e-6f)
      out.push_back(l.name + ": the screen player won " + Of(screen) + ", more than the " + Percent(lastTenMedian) +
                    " of a middling level of Levels 51-60");
    // The conditional yields a temporary vector, empty if the style was not played, which the
    // range-for keeps alive for the whole loop.
    for (const RoundRecord& r : l.Rounds(PlayStyle::Still) ? l.Rounds(PlayStyle::Still)->rounds : std::vector<RoundRecord>{})
      if (r.won) out.push_back(l.name + ": a player who stopped after the first swipe won");
    // A player who does nothing is told to go after the enemy once a minute has gone by.
    for (const RoundRecord& r : l.Rounds(PlayStyle::Still) ? l.Rounds(PlayStyle::Still)->rounds : std::vector<RoundRecord>{})
      if (r.seconds > HINT_LATEST && (r.hintAt < 0 || r.hintAt > HINT_LATEST))
        out.push_back(l.name + ": a still round went " + Fmt("%.0f", r.seconds) + " s, the hint to go after the enemy " +
                      (r.hintAt < 0 ? std::string("never shown") : "shown only after " + Fmt("%.0f", r.hintAt) + " s"));
    for (const StyleRounds& s : l.styles) {
      const bool aimedStyle = s.style == PlayStyle::Aimed || s.style == PlayStyle::ScreenAimed;
      // Before `enemiesComeFrom`, only the two aimed styles are held to finishing their rounds.
      if (!aimedStyle && l.level < rules.enemiesComeFrom) continue;
      int stalled = 0;
      for (const RoundRecord& r : s.rounds) stalled += !r.ended;
      if (stalled)
        out.push_back(l.name + ": " + std::to_string(stalled) + " " + StyleName(s.style) + " round(s) still going after " +
                      Fmt("%.0f", cutOffSeconds) + " s");
    }
  }
  const Tally firstTen = ScreenOver(levels, 1, 10);
  if (firstTen.rounds && firstTen.Share() < rules.screenFirstTenMin)
    out.push_back("the screen player won " + Of(firstTen) + " rounds of Levels 1-10, fewer than " +
                  Percent(rules.screenFirstTenMin));
  const Tally before = ScreenOver(levels, 41, 50), last = ScreenOver(levels, 51, 60);
  // The last ten must be harder, not merely no easier: a flat end is a curve that stopped.
  if (before.rounds && last.rounds && last.Share() >= before.Share())
    out.push_back("the screen player won " + Percent(last.Share()) + " of Levels 51-60, no fewer than the " +
                  Percent(before.Share()) + " of Levels 41-50");
  return out;
}

// Builds one row per level in the given order; a style without rounds shows a dash instead of
// "0/0".
std::string CampaignTable(const std::vector<LevelPlay>& levels) {
  std::string t =
      "| level | enemies | character | screen won | aimed won | one-trick won | random won | still won | median round s "
      "(screen) | longest round s |\n"
      "|---|---|---|---|---|---|---|---|---|---|\n";
  auto share = [](const Tally& x) { return x.rounds ? std::to_string(x.won) + "/" + std::to_string(x.rounds) : std::string("–"); };
  for (const LevelPlay& l : levels) {
    std::vector<float> screenSeconds;
    float longest = 0;
    for (const StyleRounds& s : l.styles)
      for (const RoundRecord& r : s.rounds) {
        if (s.style == PlayStyle::ScreenAimed) screenSeconds.push_back(r.seconds);
        // The longest round is taken over all styles, while the median uses the screen player's
        // rounds alone.
        longest = std::max(longest, r.seconds);
      }
    const float median = Median(screenSeconds);
    t += "| " + l.name + " | " + l.kinds + " | " + std::to_string(l.character) + " | " +
         share(Count(l, PlayStyle::ScreenAimed)) + " | " + share(Count(l, PlayStyle::Aimed)) + " | " +
         share(Count(l, PlayStyle::OneTrick)) + " | " + share(Count(l, PlayStyle::BlindRandom)) + " | " +
         share(Count(l, PlayStyle::Still)) + " | " + (median < 0 ? std::string("–") : Fmt("%.1f", median)) + " | " +
         Fmt("%.1f", longest) + " |\n";
  }
  return t;
}

}  // namespace fb::probe
