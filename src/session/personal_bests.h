#pragma once
// The player's personal bests. Times are tenths of a second of real play in the active state
// (the analytics' "time_spent", to a tenth); a best that is absent has not been set yet.
#include <optional>
#include <vector>

namespace fb {

struct PersonalBests {
  struct Level {
    std::optional<int> fastestWinTenths;
    int wins = 0;
  };
  std::vector<Level> levels;  // by level index, one per numbered level
  std::optional<int> arenaMostKills;
  std::optional<int> arenaLongestTenths;  // the longest arena round survived
  std::optional<int> idleMostGold;        // the most gold of one idle round
};

}  // namespace fb
