// What the controller offers the other components as their session beyond its own operations:
// the per-level tables and the character flags, read by index.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace fb::test {
namespace {

// The fixture's levels cost 5 to 9 and reward 100 to 140 with variations 0, 3, 3, 3, 3; the idle
// mode costs 3 and the arena 4, whatever the level index.
TEST(Session, LevelTablesReadOutsideTheLevelsAsZero) {
  GameFixture f;
  const GameSession& s = *f.Build();
  const struct {
    int index;
    int cost, base, variation;
  } cases[] = {{0, 5, 100, 0}, {4, 9, 140, 3}, {5, 0, 0, 0}, {-1, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(s.RoundEnergyCost(LevelType::Normal, c.index), c.cost) << c.index;
    EXPECT_EQ(s.LevelWinBase(c.index), c.base) << c.index;
    EXPECT_EQ(s.LevelWinVariation(c.index), c.variation) << c.index;
    EXPECT_EQ(s.RoundEnergyCost(LevelType::Idle, c.index), 3) << c.index;
    EXPECT_EQ(s.RoundEnergyCost(LevelType::Arena, c.index), 4) << c.index;
  }
}

TEST(Session, CharacterFlagsOutsideTheShopAreClear) {
  GameFixture f;
  GameController& gc = *f.Build();
  gc.SetCharacterSold(9, true);
  gc.SetCharacterAvailableForSale(9, true);
  const GameSession& s = gc;
  EXPECT_TRUE(s.CharacterSold(0));
  EXPECT_TRUE(s.CharacterSold(9));
  EXPECT_TRUE(s.CharacterAvailableForSale(9));
  for (int outside : {-1, GameSession::NUMBER_OF_CHARACTERS}) {
    EXPECT_FALSE(s.CharacterSold(outside)) << outside;
    EXPECT_FALSE(s.CharacterAvailableForSale(outside)) << outside;
  }
}

}  // namespace
}  // namespace fb::test
