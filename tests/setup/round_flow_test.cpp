// Whole rounds on the real scene, headless: started as the command line starts them, ended by
// deaths or by the overlay, paid through the result panel's buttons, and the scene reloaded
// with what was stored.
#include <gtest/gtest.h>

#include <algorithm>

#include "fighter/stickman_general_controller.h"
#include "game/level_settings.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/ui/ui_module.h"
#include "spawning/idle_spawner.h"
#include "support/scene_fixture.h"
#include "menus/idle_and_arena_overlay_controller.h"

namespace fb::test {
namespace {

using State = GameController::GameState;
using Fields = AnalyticsClient::Fields;

// Screen points of the controls, in pixels from the bottom-left of the 540x1170 screen.
constexpr glm::vec2 RESULT_BUTTON{270, 435};    // CLAIM / CONTINUE on both result panels
constexpr glm::vec2 OVERLAY_PAUSE{490, 1120};   // the overlay's pause button, top right
constexpr glm::vec2 OVERLAY_RESUME{270, 645};
constexpr glm::vec2 OVERLAY_MAIN_MENU{270, 525};

void Tap(SceneGame& g, glm::vec2 p) { g.TapFromTop(p.x, SceneGame::SCREEN_H - p.y); }

// What a slash does to the stickman it strikes.
void Kill(StickmanGeneralController& s) {
  s.SetDead();
  s.SetRagdoll(true);
}

// An upward swipe: accepted, so the round becomes Active, and it reaches nobody.
void FirstSwipe(SceneGame& g) { g.Swipe({270, 400}, {270, 600}); }

AppOptions Start(int level) {
  AppOptions o;
  o.level = level;
  o.start = true;
  return o;
}

std::vector<StickmanGeneralController*> LevelStickmen(GameController& gc) {
  return gc.LevelObject()->GetComponentsInChildren<StickmanGeneralController>();
}

const AnalyticsClient::Event* LastEvent(SceneGame& g, const std::string& name) {
  const auto& sent = g.Sent();
  for (auto it = sent.rbegin(); it != sent.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

// Level index 11 holds a listed Duelist and an unlisted Lurker; levels up to index 11 are open.
constexpr int TWELFTH = 11;
void TwelfthLevelOpen(SettingsStore& s) {
  s.SetInt("Gold", 40);
  s.SetInt("MaxAvailableLevel", TWELFTH);
  s.SetInt("CurrentLevel", TWELFTH);
}

TEST(RoundFlow, KillingTheListedEnemyWinsWhileTheUnlistedOneLivesAndClaimPaysOnReload) {
  SceneGame g(Start(TWELFTH), TwelfthLevelOpen);
  GameController& gc = g.Gc();
  ASSERT_EQ(gc.CurrentGameState, State::Intro);
  FirstSwipe(g);
  ASSERT_EQ(gc.CurrentGameState, State::Active);
  ASSERT_EQ(gc.CurrentLevelSettings()->enemies.size(), 1u);
  StickmanGeneralController* listed = gc.CurrentLevelSettings()->enemies[0].Get();
  std::vector<StickmanGeneralController*> unlisted;
  for (StickmanGeneralController* s : LevelStickmen(gc))
    if (s != listed) unlisted.push_back(s);
  ASSERT_EQ(unlisted.size(), 1u);
  for (StickmanGeneralController* s : LevelStickmen(gc)) EXPECT_EQ(s->Player.Get(), gc.Player());

  g.Seconds(1.5f);
  Kill(*listed);
  EXPECT_EQ(gc.CurrentGameState, State::End);
  g.Seconds(1.9f);
  EXPECT_FALSE(gc.engameCanvas->ActiveSelf()) << "the panel waits two seconds";
  g.Seconds(0.15f);
  ASSERT_TRUE(gc.engameCanvas->ActiveSelf());
  EXPECT_TRUE(gc.endgameResultPanel_Normal->ActiveSelf());
  EXPECT_FALSE(gc.endgameResultPanel_IdleAndArena->ActiveSelf());
  EXPECT_TRUE(gc.winRibbon->ActiveSelf());
  EXPECT_FALSE(gc.lostRibbon->ActiveSelf());
  // The panel bounces in to full size.
  EXPECT_LT(gc.endgameResultPanel_Normal->GetTransform().LocalScale().x, 1.0f);
  g.Seconds(1.1f);
  EXPECT_FLOAT_EQ(gc.endgameResultPanel_Normal->GetTransform().LocalScale().x, 1.0f);
  EXPECT_FALSE(unlisted[0]->IsDead());

  const int total = gc.SessionGoldResultPrePanel();
  const int base = gc.LevelWinBases[TWELFTH], v = gc.LevelWinVariations[TWELFTH];
  EXPECT_GE(total, base - v);
  EXPECT_LE(total, base + v);
  EXPECT_EQ(GameController::ShownText(gc.baseGold), std::to_string(base));
  EXPECT_EQ(GameController::ShownText(gc.totalGold), std::to_string(total));
  EXPECT_TRUE(gc.claimButton->ActiveSelf());
  EXPECT_FALSE(gc.acceptButton->ActiveSelf());
  // Unlocked and stored with the round's end; the gold waits for the claim.
  EXPECT_EQ(gc.MaxAvailableLevelIndex(), TWELFTH + 1);
  EXPECT_EQ(gc.CurrentLevelIndex(), TWELFTH + 1);
  EXPECT_EQ(g.Store().GetInt("MaxAvailableLevel"), TWELFTH + 1);
  EXPECT_EQ(g.Store().GetInt("CurrentLevel"), TWELFTH + 1);
  ASSERT_NE(LastEvent(g, "level_start"), nullptr);
  EXPECT_EQ(LastEvent(g, "level_start")->fields, (Fields{{"level", TWELFTH + 1}}));
  ASSERT_NE(LastEvent(g, "level_complete"), nullptr);
  EXPECT_EQ(LastEvent(g, "level_complete")->fields, (Fields{{"level", TWELFTH + 1}, {"time_spent", 1}}));
  EXPECT_EQ(LastEvent(g, "fail"), nullptr);

  const int loads = g.engine.SceneLoadCount();
  Tap(g, RESULT_BUTTON);
  ASSERT_EQ(g.engine.SceneLoadCount(), loads + 1);
  EXPECT_EQ(g.Sent().back().name, "main_menu");
  GameController& fresh = g.Gc();
  EXPECT_EQ(fresh.CurrentGameState, State::Menu);
  EXPECT_EQ(fresh.Gold(), 40 + total);
  EXPECT_EQ(GameController::ShownText(fresh.goldUpperRightCorner), std::to_string(40 + total));
  EXPECT_EQ(fresh.CurrentLevelIndex(), TWELFTH + 1);
  EXPECT_EQ(fresh.MaxAvailableLevelIndex(), TWELFTH + 1);
  EXPECT_EQ(g.Store().GetInt("Gold"), 40 + total);
  EXPECT_EQ(g.Store().GetInt("CurrentLevel"), TWELFTH + 1);
  EXPECT_EQ(g.Store().GetInt("MaxAvailableLevel"), TWELFTH + 1);
  EXPECT_GT(g.Store().GetFloat("CumulativeWinTime"), 0.9f);
}

TEST(RoundFlow, ThePlayersDeathLosesAndTheButtonShownPaysTheVariation) {
  SceneGame g(Start(TWELFTH), TwelfthLevelOpen);
  GameController& gc = g.Gc();
  FirstSwipe(g);
  g.Seconds(0.5f);
  Kill(*gc.Player());
  // A later death during the wait changes nothing.
  Kill(*gc.CurrentLevelSettings()->enemies[0].Get());
  g.Seconds(2.1f);
  ASSERT_TRUE(gc.engameCanvas->ActiveSelf());
  EXPECT_TRUE(gc.lostRibbon->ActiveSelf());
  EXPECT_FALSE(gc.winRibbon->ActiveSelf());
  EXPECT_EQ(GameController::ShownText(gc.baseGold), "0");
  const int total = gc.SessionGoldResultPrePanel();
  EXPECT_LE(std::abs(total), gc.LevelWinVariations[TWELFTH]);
  EXPECT_EQ(gc.claimButton->ActiveSelf(), total >= 0);
  EXPECT_EQ(gc.acceptButton->ActiveSelf(), total < 0);
  EXPECT_EQ(g.CountSent("fail"), 1);
  EXPECT_EQ(g.CountSent("level_complete"), 0);
  EXPECT_EQ(gc.MaxAvailableLevelIndex(), TWELFTH);

  g.Seconds(1.1f);  // the panel has bounced in
  const int loads = g.engine.SceneLoadCount();
  Tap(g, RESULT_BUTTON);
  ASSERT_EQ(g.engine.SceneLoadCount(), loads + 1);
  GameController& fresh = g.Gc();
  EXPECT_EQ(g.Store().GetInt("Gold"), 40 + total);
  EXPECT_EQ(fresh.Gold(), 40 + total);
  // The record keeps the wallet's account: what came in above 0 and what went out below.
  EXPECT_EQ(fresh.Record().goldEarned - fresh.Record().goldLost, total);
  EXPECT_EQ(fresh.CurrentLevelIndex(), TWELFTH);
  EXPECT_EQ(fresh.MaxAvailableLevelIndex(), TWELFTH);
  EXPECT_GT(g.Store().GetFloat("CumulativeLostTime"), 0.4f);
  EXPECT_FLOAT_EQ(g.Store().GetFloat("CumulativeWinTime"), 0.0f);
}

TEST(RoundFlow, IdleAndArenaCountGoldOnTheOverlayAndItsReturnPaysAtOnce) {
  for (const bool idle : {true, false}) {
    SCOPED_TRACE(idle ? "idle" : "arena");
    AppOptions opt;
    opt.idle = idle;
    opt.arena = !idle;
    opt.start = true;
    SceneGame g(opt, [](SettingsStore& s) { s.SetInt("Gold", 10); });
    GameController& gc = g.Gc();
    IdleAndArenaOverlayController& overlay = *gc.Overlay();
    EXPECT_FALSE(gc.IdleAndArenaOverlayCanvas->ActiveSelf()) << "hidden until the round is active";
    FirstSwipe(g);
    ASSERT_EQ(gc.CurrentGameState, State::Active);
    EXPECT_TRUE(gc.IdleAndArenaOverlayCanvas->ActiveSelf());
    g.Frames(1);
    EXPECT_EQ(overlay.GoldText(), "0");

    int earned = 0;
    if (idle) {
      // Snowballs drop every two seconds; one cut pays once, a lost one pays nothing.
      g.Seconds(4.2f);
      std::vector<Entity*> balls;
      for (Entity* e : g.engine.FindAllWithTag(StickmanGeneralController::ENEMY_SLICEABLE_PART_TAG)) balls.push_back(e);
      ASSERT_GE(balls.size(), 2u);
      gc.SnowballDead(balls[0], true);
      gc.SnowballDead(balls[0], true);
      gc.SnowballDead(balls[1], false);
      earned = 1;
    } else {
      // The first fighters arrive at once; each one killed pays a gold and the round goes on.
      std::vector<StickmanGeneralController*> arrived;
      for (int i = 0; i < 600 && arrived.empty(); ++i) {
        g.Frames(1);
        for (Entity* e : g.engine.FindAllWithTag(StickmanGeneralController::ENEMY_RAGDOLL_TAG))
          if (auto* s = e->GetComponent<StickmanGeneralController>(); s && !s->IsDead()) arrived.push_back(s);
      }
      ASSERT_FALSE(arrived.empty());
      for (StickmanGeneralController* s : arrived) Kill(*s);
      earned = static_cast<int>(arrived.size());
      EXPECT_EQ(gc.CurrentGameState, State::Active);
    }
    g.Frames(1);
    EXPECT_EQ(overlay.SessionGold, earned);
    EXPECT_EQ(overlay.GoldText(), std::to_string(earned));
    // The record counts what paid: the snowball cut (once), the fighters killed.
    EXPECT_EQ(gc.Record().snowballsCut, idle ? 1 : 0);
    EXPECT_EQ(gc.Record().kills, idle ? 0 : earned);

    // The overlay menu only swaps its layers; the round goes on underneath.
    Tap(g, OVERLAY_PAUSE);
    EXPECT_TRUE(overlay.fadedPanel->ActiveSelf());
    EXPECT_FALSE(overlay.normalPanel->ActiveSelf());
    EXPECT_EQ(gc.CurrentGameState, State::Active);
    Tap(g, OVERLAY_RESUME);
    EXPECT_TRUE(overlay.normalPanel->ActiveSelf());
    EXPECT_EQ(overlay.SessionGold, earned);
    Tap(g, OVERLAY_PAUSE);
    Tap(g, OVERLAY_MAIN_MENU);
    // Counted as a win, shown at once, without the two-second wait.
    EXPECT_EQ(gc.CurrentGameState, State::End);
    EXPECT_FALSE(gc.IdleAndArenaOverlayCanvas->ActiveSelf());
    EXPECT_TRUE(gc.engameCanvas->ActiveSelf());
    EXPECT_TRUE(gc.endgameResultPanel_IdleAndArena->ActiveSelf());
    EXPECT_FALSE(gc.endgameResultPanel_Normal->ActiveSelf());
    EXPECT_EQ(GameController::ShownText(gc.beforeGold), "10");
    EXPECT_EQ(GameController::ShownText(gc.sessionGold), std::to_string(earned));
    EXPECT_EQ(GameController::ShownText(gc.afterGold), std::to_string(10 + earned));
    ASSERT_NE(LastEvent(g, "level_complete"), nullptr);
    EXPECT_EQ(LastEvent(g, "level_complete")->fields[0], (std::pair<std::string, int32_t>{"level", idle ? -2 : -3}));
    EXPECT_EQ(g.CountSent("fail"), 0);

    g.Seconds(1.1f);  // the panel has bounced in
    const int loads = g.engine.SceneLoadCount();
    Tap(g, RESULT_BUTTON);
    ASSERT_EQ(g.engine.SceneLoadCount(), loads + 1);
    GameController& fresh = g.Gc();
    EXPECT_EQ(fresh.Gold(), 10 + earned);
    EXPECT_EQ(g.Store().GetInt("Gold"), 10 + earned);
    EXPECT_EQ(fresh.LevelTypeSelected(), idle ? LevelType::Idle : LevelType::Arena);
    EXPECT_EQ(g.Sent().back().name, "main_menu");
    // The reloaded scene reads the record back: one round of the mode, won, its gold earned.
    const PlayerRecord::Rounds& rounds = fresh.Record().Of(fresh.LevelTypeSelected());
    EXPECT_EQ(rounds.played, 1);
    EXPECT_EQ(rounds.won, 1);
    EXPECT_EQ(rounds.lost, 0);
    EXPECT_GT(rounds.playSeconds, 0.0f);
    EXPECT_EQ(fresh.Record().goldEarned, earned);
    EXPECT_EQ(fresh.Record().snowballsCut, idle ? 1 : 0);
  }
}

TEST(RoundFlow, AnArenaDeathHandsTheScreenToTheResultPanelAndOneEnterClaims) {
  AppOptions opt;
  opt.arena = true;
  opt.start = true;
  SceneGame g(opt, [](SettingsStore& s) { s.SetInt("Gold", 10); });
  GameController& gc = g.Gc();
  FirstSwipe(g);
  ASSERT_EQ(gc.CurrentGameState, State::Active);
  auto fighters = [&] { return g.engine.FindAllWithTag(StickmanGeneralController::ENEMY_RAGDOLL_TAG).size(); };
  for (int i = 0; i < 600 && fighters() == 0; ++i) g.Frames(1);
  ASSERT_GT(fighters(), 0u);
  Kill(*gc.Player());
  g.Seconds(2.2f);
  ASSERT_TRUE(gc.endgameResultPanel_IdleAndArena->ActiveSelf());
  EXPECT_FALSE(gc.IdleAndArenaOverlayCanvas->ActiveSelf()) << "the overlay's gold and pause button go";
  // Nothing arrives behind the panel, however long the player reads it.
  const size_t present = fighters();
  g.Seconds(12);
  EXPECT_EQ(fighters(), present);
  ASSERT_EQ(g.engine.GetModule<UiModule>()->Focused(), nullptr);
  const int loads = g.engine.SceneLoadCount();
  g.engine.GetInput().QueueKey(Key::Enter);
  g.Frames(1);
  EXPECT_EQ(g.engine.SceneLoadCount(), loads + 1) << "the first Enter is CLAIM";
  EXPECT_EQ(g.Store().GetInt("Gold"), 10);
  EXPECT_EQ(g.Gc().CurrentGameState, State::Menu);
}

TEST(RoundFlow, TapsInAnIdleRoundCutWhatTheyTouch) {
  AppOptions opt;
  opt.idle = true;
  opt.start = true;
  SceneGame g(opt);
  GameController& gc = g.Gc();
  ScopedLogCapture log;
  // A tap a second where the fighter stands: each one is a slash without a direction.
  const glm::vec2 at{270, 500};
  for (int i = 0; i < 40; ++i) {
    g.engine.GetInput().QueuePointerDown(at);
    g.Frames(2);
    g.engine.GetInput().QueuePointerUp(at);
    g.Seconds(1);
  }
  ASSERT_EQ(gc.CurrentGameState, State::Active);
  EXPECT_FALSE(log.Contains("unusable cutting plane"));
  EXPECT_GT(gc.Record().snowballsCut, 0);
  EXPECT_EQ(gc.Overlay()->SessionGold, gc.Record().snowballsCut);
}

TEST(RoundFlow, SlowMotionFromTheKillingSlashStretchesTheWait) {
  // Forward slashes until level 1's trainee falls; every kill starts a slow motion.
  SceneGame g(Start(0), [](SettingsStore& s) { s.SetFloat("SlomoEnabled", 1.0f); });
  GameController& gc = g.Gc();
  int slowFrames = 0;
  for (int i = 0; i < 12 && gc.CurrentGameState != State::End; ++i) {
    g.Swipe({270, 600}, {270, 400});
    for (int f = 0; f < 95 && gc.CurrentGameState != State::End; ++f) g.Frames(1);
  }
  ASSERT_EQ(gc.CurrentGameState, State::End) << "the swipes did not kill the trainee";
  int frames = 0;
  for (; frames < 2000 && !gc.engameCanvas->ActiveSelf(); ++frames) {
    slowFrames += gc.SlomoInProgress;
    g.Frames(1);
  }
  ASSERT_TRUE(gc.engameCanvas->ActiveSelf());
  EXPECT_GT(slowFrames, 0);
  EXPECT_EQ(gc.Record().slowMotions, 1);
  EXPECT_EQ(gc.Record().kills, 1);
  // Two seconds of scaled time, half a second of which at a quarter speed, take 3.5 s of frames.
  EXPECT_NEAR(frames * SceneGame::FRAME, 3.5f, 0.1f);
}

TEST(RoundFlow, TheCommandLineChoosesAndStartsARound) {
  struct Case {
    const char* what;
    AppOptions opt;
    int type, level, character;
    State state;
    int energyCost;
  };
  auto opts = [](std::optional<int> level, bool idle, bool arena, std::optional<int> character, bool start) {
    AppOptions o;
    o.level = level;
    o.idle = idle;
    o.arena = arena;
    o.character = character;
    o.start = start;
    return o;
  };
  const Case cases[] = {
      {"nothing chosen", opts({}, false, false, {}, false), 0, 0, 0, State::Menu, 0},
      {"--level 3", opts(3, false, false, {}, false), 0, 3, 0, State::Menu, 0},
      {"--level 3 --start", opts(3, false, false, {}, true), 0, 3, 0, State::Intro, 5},
      {"--idle --start", opts({}, true, false, {}, true), 1, 0, 0, State::Intro, 5},
      {"--arena --character 4 --start", opts({}, false, true, 4, true), 2, 0, 4, State::Intro, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneGame g(c.opt);
    GameController& gc = g.Gc();
    EXPECT_EQ(gc.CurrentGameState, c.state);
    EXPECT_EQ(static_cast<int>(gc.LevelTypeSelected()), c.type);
    EXPECT_EQ(gc.CurrentLevelIndex(), c.level);
    EXPECT_EQ(gc.CurrentCharacterIndex(), c.character);
    // A charge from full energy finds the countdown at 0, so the first frame credits a unit.
    const int energy = GameController::MAX_ENERGY - c.energyCost + (c.energyCost > 0 ? 1 : 0);
    EXPECT_EQ(gc.Energy(), energy);
    EXPECT_EQ(g.Store().GetInt("Energy", GameController::MAX_ENERGY), energy);
    // The choices are stored as the menus store them.
    if (c.opt.level || c.opt.idle || c.opt.arena) {
      EXPECT_EQ(g.Store().GetInt("LevelTypeSelected", -1), c.type);
    }
    if (c.opt.level) {
      EXPECT_EQ(g.Store().GetInt("CurrentLevel", -1), c.level);
    }
    if (c.opt.character) {
      // Not owned: played, but the stored choice stays what it was, also after a save.
      gc.Save();
      EXPECT_EQ(g.Store().GetInt("CurrentCharacter", -1), 0);
    }
    // The built round matches the choice: the level's template and the character's player.
    ASSERT_NE(gc.LevelObject(), nullptr);
    ASSERT_NE(gc.PlayerObject(), nullptr);
    EXPECT_EQ(gc.PlayerObject()->GetTransform().Position(), glm::vec3(0, GameController::FLOOR_HEIGHT, 0));
    const bool started = c.state == State::Intro;
    EXPECT_EQ(gc.swipeToAttackCanvas->ActiveSelf(), started);
    Entity* menu = g.engine.Find("MenuCanvas");
    if (started) {
      EXPECT_EQ(menu, nullptr) << "the main menu gives way to the prompt";
    }
    // No round is active, and nothing was reported, before the first swipe.
    EXPECT_EQ(g.CountSent("level_start"), 0);
  }
  // An owned character asked for is the stored choice, as the character menu makes it.
  {
    AppOptions o;
    o.character = 4;
    SceneGame owned(o, [](SettingsStore& s) { s.SetInt("CharacterSold_4", 1); });
    EXPECT_EQ(owned.Gc().CurrentCharacterIndex(), 4);
    EXPECT_EQ(owned.Store().GetInt("CurrentCharacter", -1), 4);
  }
  // A level the catalog does not have leaves the stored choice, and the round, as they were.
  ScopedLogCapture log;
  SceneGame g(Start(99), [](SettingsStore& s) {
    s.SetInt("MaxAvailableLevel", 1);
    s.SetInt("CurrentLevel", 1);
  });
  EXPECT_TRUE(log.Contains("--level 99: there are"));
  EXPECT_EQ(g.Gc().CurrentLevelIndex(), 1);
  EXPECT_EQ(g.Store().GetInt("CurrentLevel"), 1);
  EXPECT_NE(g.Gc().LevelObject(), nullptr);
  EXPECT_EQ(g.Gc().CurrentGameState, State::Intro);
}

}  // namespace
}  // namespace fb::test
