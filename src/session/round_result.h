#pragma once
// What a round came to when it ended: its outcome, gold and time, and the personal bests it
// competed for with what stood before it, for the result panel ("NEW BEST" and the previous
// best) and for the end-of-round record a recording carries (RecordFields). Times are tenths of
// a second, as in PersonalBests.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "session/game_session.h"

namespace fb {

struct RoundResult {
  enum class BestKind : uint8_t { LevelTime, ArenaKills, ArenaTime, IdleGold };
  // One personal best the round competed for: a won level's time, an arena round's kills and
  // survival, an idle round's gold.
  struct Best {
    BestKind kind = BestKind::LevelTime;
    std::optional<int> previous;  // the best before this round, if there was one
    int value = 0;                // this round's
    bool improved = false;        // the best is now `value` (the first one set included)
    int Now() const { return improved || !previous ? value : *previous; }
  };

  LevelType type = LevelType::Normal;
  int levelIndex = 0;    // the numbered level played (meaningful for LevelType::Normal)
  bool win = false;
  int gold = 0;          // the round's result, paid by claim or accept
  int timeTenths = 0;
  int kills = 0;
  int snowballsCut = 0;
  int levelWins = 0;     // wins of the level, this round's included
  std::vector<Best> bests;

  // The record as named text fields, in a fixed order: "mode", "level", "outcome", "gold",
  // "time", "kills" or "snowballs", "wins", then each best's value after the round and the
  // previous one ("best_time", "previous_best_time"; "none" where there was none).
  std::vector<std::pair<std::string, std::string>> RecordFields() const;
  // The result panel's lines, one per best: "NEW BEST 12.3 s (was 14.0 s)", "NEW BEST 7 KILLS"
  // for a first best, "BEST 10.0 s" when the round did not beat it; nothing for a first count
  // of 0 (an arena round without a kill, an idle round without gold).
  std::vector<std::string> BestLines() const;
  // "12.3" for 123.
  static std::string TenthsText(int tenths);
};

}  // namespace fb
