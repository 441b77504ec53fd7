#include "probe/campaign_play.h"

#include <algorithm>
#include <cstdio>

#include "game/game_controller.h"
#include "probe/fight_summary.h"

namespace fb::probe {

namespace {

bool Blind(PlayStyle s) { return s == PlayStyle::BlindRhythm || s == PlayStyle::BlindRandom; }

struct Tally {
  int won = 0, rounds = 0;
  float Share() const { return rounds ? static_cast<float>(won) / static_cast<float>(rounds) : 0.0f; }
};

Tally Count(const LevelPlay& l, bool (*which)(PlayStyle)) {
  Tally t;
  for (const StyleRounds& s : l.styles)
    if (which(s.style))
      for (const RoundRecord& r : s.rounds) t.won += r.won, ++t.rounds;
  return t;
}

}  // namespace

int CharacterForLevel(int level) {
  auto owned = [level](int character) {
    if (character == 0) return true;
    for (int won = 0; won < level; ++won)
      if (GameController::CharacterOfferedForLevel(won) == character) return true;
    return false;
  };
  for (int c : CHARACTERS_BY_STRENGTH)
    if (owned(c)) return c;
  return 0;
}

const StyleRounds* LevelPlay::Rounds(PlayStyle s) const {
  for (const StyleRounds& r : styles)
    if (r.style == s) return &r;
  return nullptr;
}

std::vector<std::string> CampaignFailures(const std::vector<LevelPlay>& levels, float cutOffSeconds) {
  std::vector<std::string> out;
  for (const LevelPlay& l : levels) {
    if (const StyleRounds* aimed = l.Rounds(PlayStyle::Aimed)) {
      Tally t;
      for (const RoundRecord& r : aimed->rounds) t.won += r.won, ++t.rounds;
      if (t.rounds && t.Share() < AIMED_MIN_WIN_SHARE)
        out.push_back(l.name + ": the aimed player won " + std::to_string(t.won) + " of " + std::to_string(t.rounds));
    }
    if (const StyleRounds* still = l.Rounds(PlayStyle::Still))
      for (const RoundRecord& r : still->rounds)
        if (r.won) out.push_back(l.name + ": a player who stopped after the first swipe won");
    for (const StyleRounds& s : l.styles) {
      if (s.style != PlayStyle::Aimed && l.level < ENEMIES_COME_FROM_LEVEL) continue;
      int stalled = 0;
      for (const RoundRecord& r : s.rounds) stalled += !r.ended;
      if (stalled)
        out.push_back(l.name + ": " + std::to_string(stalled) + " " + StyleName(s.style) + " round(s) still going after " +
                      Fmt("%.0f", cutOffSeconds) + " s");
    }
  }
  const int n = static_cast<int>(levels.size());
  if (n >= 2 * BLIND_COMPARED_LEVELS) {
    Tally early, late, firstFifteen;
    for (int i = 0; i < n; ++i) {
      const Tally t = Count(levels[static_cast<size_t>(i)], Blind);
      if (i < BLIND_COMPARED_LEVELS) early.won += t.won, early.rounds += t.rounds;
      if (i >= n - BLIND_COMPARED_LEVELS) late.won += t.won, late.rounds += t.rounds;
      if (i < 15) firstFifteen.won += t.won, firstFifteen.rounds += t.rounds;
    }
    if (late.rounds && early.rounds && !(late.Share() < early.Share()))
      out.push_back("the blind players won " + Fmt("%.0f %%", 100.0 * late.Share()) + " of the last " +
                    std::to_string(BLIND_COMPARED_LEVELS) + " levels, not fewer than the " +
                    Fmt("%.0f %%", 100.0 * early.Share()) + " of the first");
    if (firstFifteen.rounds && firstFifteen.won == 0) out.push_back("the blind players won none of the first fifteen levels");
  }
  return out;
}

std::string CampaignTable(const std::vector<LevelPlay>& levels) {
  std::string t =
      "| level | enemies | character | aimed won | blind won | still won | median round s (aimed) | longest round s |\n"
      "|---|---|---|---|---|---|---|---|\n";
  auto share = [](const Tally& x) { return x.rounds ? std::to_string(x.won) + "/" + std::to_string(x.rounds) : std::string("–"); };
  for (const LevelPlay& l : levels) {
    const Tally aimed = Count(l, [](PlayStyle s) { return s == PlayStyle::Aimed; });
    const Tally blind = Count(l, Blind);
    const Tally still = Count(l, [](PlayStyle s) { return s == PlayStyle::Still; });
    std::vector<float> aimedSeconds;
    float longest = 0;
    for (const StyleRounds& s : l.styles)
      for (const RoundRecord& r : s.rounds) {
        if (s.style == PlayStyle::Aimed) aimedSeconds.push_back(r.seconds);
        longest = std::max(longest, r.seconds);
      }
    const float median = Median(aimedSeconds);
    t += "| " + l.name + " | " + l.kinds + " | " + std::to_string(l.character) + " | " + share(aimed) + " | " + share(blind) +
         " | " + share(still) + " | " + (median < 0 ? std::string("–") : Fmt("%.1f", median)) + " | " + Fmt("%.1f", longest) +
         " |\n";
  }
  return t;
}

}  // namespace fb::probe
