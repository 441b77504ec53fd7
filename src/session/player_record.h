#pragma once
// The player's record across rounds and launches, as a statistics screen shows it: rounds by
// kind, the real time played in them, and what happened in them. The characters owned are the
// session's CharacterSold; the scaled play times of won and lost rounds are the stored
// "CumulativeWinTime" and "CumulativeLostTime". Counts stop at the end of the int range
// instead of wrapping; times are seconds.
#include <array>
#include <cstddef>
#include <cstdint>

namespace fb {

enum class LevelType : int32_t;

struct PlayerRecord {
  // Rounds of one kind: `played` counts every round that became active, `won` and `lost`
  // every round that ended (an idle or arena round left through the overlay is won);
  // `playSeconds` is real time in the active state, as the analytics' "time_spent" counts it.
  struct Rounds {
    int played = 0, won = 0, lost = 0;
    float playSeconds = 0;
  };
  static constexpr size_t LEVEL_TYPE_COUNT = 3;

  std::array<Rounds, LEVEL_TYPE_COUNT> rounds{};  // by LevelType
  int kills = 0;         // enemies that died while a round was under way
  int parries = 0;       // slashes stopped by a sword in the player's fights, either side's
  int slowMotions = 0;   // kill slow motions seen
  int snowballsCut = 0;  // snowballs the player cut for gold
  int goldEarned = 0;    // round results paid that were above 0
  int goldLost = 0;      // round results paid that were below 0 (a lost level's variation)
  int goldSpent = 0;     // gold paid for characters

  Rounds& Of(LevelType type) { return rounds[static_cast<size_t>(type)]; }
  const Rounds& Of(LevelType type) const { return rounds[static_cast<size_t>(type)]; }
};

}  // namespace fb
