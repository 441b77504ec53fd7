// The stand-off clock of a round on the controller alone (fixture stickmen that never move):
// the hint comes after a minute of the round's own time, which stands still while the game is
// paused and runs slow in slow motion; it marks the enemy the round waits for and brings every
// enemy of the level out of keeping away; the round's end takes it away; idle and arena rounds
// never show it.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace fb::test {
namespace {

TEST(Standoff, TheHintComesAfterAMinuteOfTheRoundsOwnTime) {
  struct Case {
    const char* name;
    LevelType type;
    float timeScale;
    float realSeconds;
    bool hint;
  } cases[] = {
      {"numbered, 59 s", LevelType::Normal, 1, 59, false},
      {"numbered, 61 s", LevelType::Normal, 1, 61, true},
      {"numbered, paused", LevelType::Normal, 0, 200, false},
      {"numbered, slow motion for 50 s of play", LevelType::Normal, 0.25f, 200, false},
      {"numbered, slow motion for 62.5 s of play", LevelType::Normal, 0.25f, 250, true},
      {"idle", LevelType::Idle, 1, 61, false},
      {"arena", LevelType::Arena, 1, 61, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    f.Store().SetInt("LevelTypeSelected", static_cast<int>(c.type));
    Entity* canvas = nullptr;
    GameController& gc = *f.Build([&](GameController& g) {
      // Idle and arena levels with a listed enemy too, so that only the kind of round differs.
      g.IdleLevel = g.ArenaLevel = FixtureLevel(1, 1);
      canvas = f.engine->CreateEntity("StandoffHintCanvas");
      canvas->SetActive(false);
      g.standoffHintCanvas = canvas;
    });
    gc.CurrentGameState = GameController::GameState::Intro;
    gc.SetGameActive();
    f.engine->GetTime().timeScale = c.timeScale;
    f.Frames(static_cast<int>(c.realSeconds / 0.02f + 0.5f));
    EXPECT_EQ(gc.StandoffHintShown(), c.hint);
    EXPECT_EQ(canvas->ActiveSelf(), c.hint);
    StickmanGeneralController* listed = gc.CurrentLevelSettings()->enemies[0].Get();
    EXPECT_EQ(gc.MarkedEnemy(), c.hint ? listed : nullptr);
    for (StickmanGeneralController* s : gc.LevelObject()->GetComponentsInChildren<StickmanGeneralController>(true))
      EXPECT_EQ(s->KeepingAwayGivenUp(), c.hint) << s->GetEntity().Name() << ", listed or not";
    if (!c.hint) continue;
    gc.CharacterDead(gc.Player());
    f.Frames(1);
    EXPECT_FALSE(canvas->ActiveSelf()) << "the result panel takes the hint's place";
    EXPECT_EQ(gc.MarkedEnemy(), nullptr);
  }
}

}  // namespace
}  // namespace fb::test
