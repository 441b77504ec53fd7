// Counts heap allocations in the session controller's frames: the energy countdown and its
// text in the menu, and the play-time counters of an active round, allocate nothing.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "support/allocation_counter.h"

namespace fb::test {
namespace {

int AllocationsOver(GameFixture& f, int frames) {
  return AllocationsDuring([&] { f.Frames(frames); });
}

TEST(GameControllerFrame, CountdownAndPlayTimeAllocateNothing) {
  GameFixture f;
  GameController& gc = *f.Build();
  gc.SetEnergy(150);
  f.Frames(5);  // the first frame credits a unit and starts a period
  EXPECT_EQ(AllocationsOver(f, 200), 0) << "menu, countdown text refreshed every frame";
  EXPECT_EQ(f.Shown("timer"), "04:55");
  gc.CurrentGameState = GameController::GameState::Intro;
  gc.SetGameActive();
  f.Frames(5);
  EXPECT_EQ(AllocationsOver(f, 200), 0) << "active round";
  EXPECT_GT(gc.LevelDuration(), 4.0f);
}

}  // namespace
}  // namespace fb::test
