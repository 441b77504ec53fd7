// Rounds of the game's own scene (physics, real fighters) against one enemy put in the level in
// place of its own, for the stand-off hint: a player who does nothing against an enemy that
// keeps away sees the hint after a minute and loses well inside five minutes; a player who
// keeps striking at an enemy within reach never sees it, and one who strikes at the air far
// from it does.
#include <gtest/gtest.h>

#include "fighter/stickman_general_controller.h"
#include "game/level_settings.h"
#include "menus/screen_anchor.h"
#include "support/scene_fixture.h"
#include "world/stickman_templates.h"

namespace fb::test {
namespace {

using SGC = StickmanGeneralController;
using State = GameController::GameState;

struct Case {
  const char* name;
  EnemyKind kind;
  float ahead;        // units straight ahead of the player
  float tapEvery;     // seconds between the player's taps (a slash where it stands); 0: none
  float playSeconds;  // the most the round is played
  bool hint;
  bool ends;          // lost before playSeconds
};

struct Result {
  float hintAt = -1;  // seconds of play
  float endedAt = -1;
  bool playerDead = false, enemyAlive = false, markedTheEnemy = false;
};

Result Play(const Case& c, uint32_t seed) {
  AppOptions o;
  o.level = 0;
  o.start = true;
  o.seed = seed;
  SceneGame g(o);
  GameController& gc = g.Gc();
  Entity* level = gc.LevelObject();
  for (SGC* s : level->GetComponentsInChildren<SGC>()) g.engine.Destroy(&s->GetEntity());
  LevelSettings& ls = *gc.CurrentLevelSettings();
  ls.enemies.clear();
  Entity* e = g.engine.Instantiate(EnemyTemplate(c.kind), glm::vec3(0, GameController::FLOOR_HEIGHT, c.ahead),
                                   glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)), level);
  SGC* enemy = e->GetComponent<SGC>();
  enemy->Player = gc.Player();
  ls.enemies.push_back(enemy);
  g.Frames(1);

  const glm::vec2 centre{SceneGame::SCREEN_W / 2.0f, SceneGame::SCREEN_H / 2.0f};
  g.Swipe(centre, centre);  // a tap starts the round
  Result r;
  const double start = g.engine.GetTime().time;
  double nextTap = start + c.tapEvery;
  for (;;) {
    const float played = static_cast<float>(g.engine.GetTime().time - start);
    if (gc.CurrentGameState == State::End) {
      r.endedAt = played;
      break;
    }
    if (played >= c.playSeconds) break;
    if (r.hintAt < 0 && gc.standoffHintCanvas->ActiveInHierarchy()) {
      r.hintAt = played;
      r.markedTheEnemy = gc.standoffMarker->target.Get() == enemy->staminaCanvas.Get();
    }
    if (c.tapEvery > 0 && g.engine.GetTime().time >= nextTap) {
      g.Swipe(centre, centre);
      nextTap += c.tapEvery;
    } else {
      g.Frames(1);
    }
  }
  r.playerDead = !gc.Player() || gc.Player()->IsDead();
  r.enemyAlive = !enemy->IsDead();
  return r;
}

TEST(StandoffRound, TheHintComesToAPlayerWhoDoesNotCloseInAndTheRoundThenEnds) {
  const Case cases[] = {
      {"still player, a lurker", EnemyKind::Lurker, 4.5f, 0, 300, true, true},
      {"still player, a skirmisher", EnemyKind::Skirmisher, 4.5f, 0, 300, true, true},
      {"striking at a dummy in reach", EnemyKind::StillDummy, 3.0f, 2.0f, 75, false, false},
      {"striking at the air, a dummy far off", EnemyKind::StillDummy, 5.5f, 2.0f, 75, true, false},
  };
  for (const Case& c : cases)
    for (uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      const Result r = Play(c, seed);
      if (c.hint) {
        EXPECT_GE(r.hintAt, GameController::STANDOFF_HINT_SECONDS - 1.0f);
        EXPECT_LE(r.hintAt, GameController::STANDOFF_HINT_SECONDS + 1.0f);
        EXPECT_TRUE(r.markedTheEnemy) << "the marker floats over the enemy's head";
      } else {
        EXPECT_LT(r.hintAt, 0) << "shown after " << r.hintAt << " s";
      }
      if (c.ends) {
        EXPECT_GE(r.endedAt, 0) << "still going after " << c.playSeconds << " s";
        EXPECT_TRUE(r.playerDead);
      } else {
        EXPECT_LT(r.endedAt, 0);
        EXPECT_TRUE(r.enemyAlive) << "the player's slashes never reached it";
      }
    }
}

}  // namespace
}  // namespace fb::test
