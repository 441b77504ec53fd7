// Counts heap allocations in the session controller's frames: the energy countdown and its
// text in the menu, the play-time counters of an active round and the stand-off hint that
// follows its marked enemy, allocate nothing.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "menus/screen_anchor.h"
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

TEST(GameControllerFrame, TheStandoffHintAllocatesNothingWhileShown) {
  GameFixture f;
  GameController& gc = *f.Build([&f](GameController& g) {
    Entity* canvas = f.engine->CreateEntity("StandoffHintCanvas");
    g.standoffMarker = f.engine->CreateEntity("StandoffMarker", canvas)->AddComponent<ScreenAnchor>();
    canvas->SetActive(false);
    g.standoffHintCanvas = canvas;
  });
  gc.CurrentGameState = GameController::GameState::Intro;
  gc.SetGameActive();
  f.Frames(static_cast<int>(GameController::STANDOFF_HINT_SECONDS / 0.02f) + 5);
  ASSERT_TRUE(gc.StandoffHintShown());
  EXPECT_EQ(AllocationsOver(f, 200), 0) << "the marker follows the enemy and bobs";
}

}  // namespace
}  // namespace fb::test
