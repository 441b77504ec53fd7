/*
 * Plays rounds to their end and checks the result panel, the unlocks, the payment and the
 * analytics events. A round runs from SetGameActive() to a death or the return button. After a
 * death that ends it, two seconds of scaled time pass before the panel fills, so tests run more
 * than 100 frames of 0.02 s before reading it. Unlocks are stored with the round's end, but the
 * gold only when CLAIM or ACCEPT is pressed. The last test plays no round: it starts three engines
 * on one data directory to follow the launch counter.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/session_counter.h"
#include "game_fixture.h"
#include "support/temp_dir.h"

namespace fb::test {
namespace {

using Fields = AnalyticsClient::Fields;

// Gives an enemy from the level's own list, whose deaths decide a win, unlike the fixture's loose
// enemies. The index is not checked.
StickmanGeneralController* ListedEnemy(GameController& gc, int i) { return gc.CurrentLevelSettings()->enemies[i].Get(); }

TEST(RoundEnd, KillingTheLastListedEnemyWinsWhileUnlistedOnesLive) {
  GameFixture f;
  f.Store().SetInt("CurrentLevel", 0);
  GameController& gc = *f.Build();
  gc.CurrentGameState = GameController::GameState::Intro;
  gc.SetGameActive();
  f.Frames(10);
  gc.CharacterDead(ListedEnemy(gc, 0));
  EXPECT_EQ(gc.CurrentGameState, GameController::GameState::End);
  f.Frames(99);  // 1.98 s
  EXPECT_FALSE(f.IsActive("panelNormal") && f.IsActive("canvas") && !f.Shown("total").empty());
  f.Frames(2);
  EXPECT_EQ(f.Shown("total"), "100");
  EXPECT_TRUE(f.IsActive("claim"));
  EXPECT_FALSE(f.IsActive("accept"));
  EXPECT_TRUE(f.IsActive("win"));
  EXPECT_FALSE(f.IsActive("lost"));
  EXPECT_FALSE(f.IsActive("panelIdle"));
  // Unlock: level 2 opens and character 1 is offered, stored at once with the win's record
  // (a game killed before CLAIM must not find Level 1 won and Level 2 locked); the gold waits.
  EXPECT_EQ(gc.MaxAvailableLevelIndex(), 1);
  EXPECT_EQ(gc.CurrentLevelIndex(), 1);
  EXPECT_EQ(f.Store().GetInt("CharacterAvailableForSale_1"), 1);
  EXPECT_EQ(f.Store().GetInt("MaxAvailableLevel", -1), 1);
  EXPECT_EQ(f.Store().GetInt("CurrentLevel", -1), 1);
  EXPECT_EQ(f.Store().GetInt("FB_Level_0_Wins", -1), 1);
  EXPECT_EQ(f.Store().GetInt("Gold", -1), -1);
  const auto& sent = f.analytics->Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].name, "level_start");
  EXPECT_EQ(sent[0].fields, (Fields{{"level", 0}}));
  EXPECT_EQ(sent[1].name, "level_complete");
  // The event carries the level that was played, 0, though the current one has already moved to 1.
  // Time is in whole seconds: ten frames are 0.2 s and give 0.
  EXPECT_EQ(sent[1].fields, (Fields{{"level", 0}, {"time_spent", 0}}));

  gc.OnClaimButtonClicked();
  EXPECT_EQ(f.Store().GetInt("Gold"), 100);
  EXPECT_EQ(f.Store().GetInt("MaxAvailableLevel"), 1);
  EXPECT_EQ(f.Store().GetInt("CurrentLevel"), 1);
  EXPECT_EQ(f.analytics->Sent().back().name, "main_menu");
  EXPECT_TRUE(f.analytics->Sent().back().fields.empty());
}

TEST(RoundEnd, LaterDeathsStartNoSecondEnd) {
  GameFixture f;
  f.Store().SetInt("MaxAvailableLevel", 1);
  f.Store().SetInt("CurrentLevel", 1);
  GameController& gc = *f.Build();
  gc.SetGameActive();
  // The first death settles the round. The enemy's death after it would otherwise win level index
  // 1 and open the next, which the unchanged highest level rules out.
  gc.CharacterDead(gc.Player());
  gc.CharacterDead(ListedEnemy(gc, 0));
  gc.CharacterDead(gc.Player());
  f.Frames(200);
  int ends = 0;
  for (auto& e : f.analytics->Sent()) ends += e.name == "fail" || e.name == "level_complete";
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(f.analytics->Sent().back().name, "fail");
  EXPECT_EQ(gc.MaxAvailableLevelIndex(), 1);
}

TEST(RoundEnd, LostLevelPaysTheVariationAndANegativeTotalShowsAccept) {
  // Guards the test itself: if no seed gave a negative total, the ACCEPT branch below would never
  // have run.
  bool sawNegative = false;
  for (uint32_t seed = 1; seed < 40; ++seed) {
    GameFixture f;
    f.engine->GetRandom().Seed(seed);
    f.Store().SetInt("CurrentLevel", 1);
    f.Store().SetInt("MaxAvailableLevel", 1);
    GameController& gc = *f.Build();
    gc.SetGameActive();
    gc.CharacterDead(gc.Player());
    f.Frames(110);
    const int total = gc.SessionGoldResultPrePanel();
    // A loss has a base of 0 and a variation of up to 3 either way, so the total can be below 0.
    EXPECT_GE(total, -3);
    EXPECT_LE(total, 3);
    EXPECT_EQ(f.Shown("base"), "0");
    EXPECT_EQ(f.IsActive("accept"), total < 0);
    EXPECT_EQ(f.IsActive("claim"), total >= 0);
    EXPECT_TRUE(f.IsActive("lost"));
    if (total < 0) {
      sawNegative = true;
      gc.OnAcceptButtonClicked();
      EXPECT_EQ(f.Store().GetInt("Gold"), total);
    }
  }
  EXPECT_TRUE(sawNegative);
}

TEST(RoundEnd, WonTotalStaysWithinBasePlusMinusVariation) {
  for (uint32_t seed = 1; seed < 30; ++seed) {
    GameFixture f;
    f.engine->GetRandom().Seed(seed);
    f.Store().SetInt("MaxAvailableLevel", 2);
    f.Store().SetInt("CurrentLevel", 2);
    GameController& gc = *f.Build();
    gc.SetGameActive();
    gc.CharacterDead(ListedEnemy(gc, 0));
    f.Frames(110);
    EXPECT_GE(gc.SessionGoldResultPrePanel(), 117);
    EXPECT_LE(gc.SessionGoldResultPrePanel(), 123);
  }
}

TEST(RoundEnd, UnlockTable) {
  // Something opens only when the level played is also the highest open one, so {4, 7} changes
  // nothing. Index 59 is the last of 60 and has no next level. A character is offered at some
  // steps only: index 2 opens a level but offers nobody.
  struct Case {
    int current, max, levels;
    int offered;  // -1: none
    int newCurrent, newMax;
  } cases[] = {
      {0, 0, 60, 1, 1, 1},   {1, 1, 60, 2, 2, 2},    {4, 4, 60, 3, 5, 5},   {9, 9, 60, 4, 10, 10},
      {14, 14, 60, 5, 15, 15}, {19, 19, 60, 6, 20, 20}, {29, 29, 60, 7, 30, 30}, {39, 39, 60, 8, 40, 40},
      {49, 49, 60, 9, 50, 50}, {2, 2, 60, -1, 3, 3},   {4, 7, 60, -1, 4, 7},  {59, 59, 60, -1, 59, 59},
  };
  for (auto& c : cases) {
    GameFixture f;
    GameController& gc = *f.Build([&](GameController& g) { g.Levels.resize(c.levels, FixtureLevel(1, 0)); });
    gc.SetMaxAbailableLevel(c.max);
    gc.SetLevel(c.current);
    gc.RecalculateMaxAvailableLevelAndCharacter();
    EXPECT_EQ(gc.CurrentLevelIndex(), c.newCurrent) << c.current;
    EXPECT_EQ(gc.MaxAvailableLevelIndex(), c.newMax) << c.current;
    for (int i = 1; i < 10; ++i) EXPECT_EQ(gc.CharacterAvailableForSale()[i], i == c.offered) << c.current << " " << i;
  }
}

TEST(RoundEnd, IdleAndArenaCountGoldAndReturnCountsAsAWin) {
  for (int type : {1, 2}) {
    GameFixture f;
    f.Store().SetInt("LevelTypeSelected", type);
    f.Store().SetInt("Gold", 10);
    GameController& gc = *f.Build();
    gc.SetGameActive();
    EXPECT_TRUE(gc.IdleAndArenaOverlayCanvas->ActiveSelf());
    f.Frames(2);
    EXPECT_EQ(f.overlay->GoldText(), "0");
    for (int i = 0; i < 3; ++i) gc.CharacterDead(f.LooseEnemy());
    EXPECT_EQ(f.overlay->SessionGold, 3);
    EXPECT_EQ(f.overlay->GoldText(), "3");
    // Going through the menu and back must not reset the gold counted so far.
    f.overlay->OnMenuButtonClick();
    f.overlay->OnResumeButtonClick();
    EXPECT_EQ(f.overlay->SessionGold, 3);
    gc.OnReturnToMainMenuButtonClicked();
    // No frames run between the button and these checks: leaving by the button skips the wait that
    // follows a death.
    EXPECT_FALSE(gc.IdleAndArenaOverlayCanvas->ActiveSelf());
    EXPECT_TRUE(f.IsActive("panelIdle"));
    EXPECT_FALSE(f.IsActive("panelNormal"));
    EXPECT_EQ(f.Shown("before"), "10");
    EXPECT_EQ(f.Shown("session"), "3");
    EXPECT_EQ(f.Shown("after"), "13");
    EXPECT_EQ(f.analytics->Sent().back().name, "level_complete");
    // Idle and arena rounds send the fixed numbers -2 and -3 in place of a level.
    EXPECT_EQ(f.analytics->Sent().back().fields[0], (std::pair<std::string, int32_t>{"level", type == 1 ? -2 : -3}));
    gc.OnClaimButtonClicked();
    EXPECT_EQ(f.Store().GetInt("Gold"), 13);
  }
}

TEST(RoundEnd, PlayerDeathInArenaIsAFailThatPaysAndCountsAsWinTime) {
  GameFixture f;
  f.Store().SetInt("LevelTypeSelected", 2);
  GameController& gc = *f.Build();
  gc.SetGameActive();
  gc.CharacterDead(f.LooseEnemy());
  f.Frames(50);
  gc.CharacterDead(gc.Player());
  f.Frames(101);
  EXPECT_EQ(f.analytics->Sent().back().name, "fail");
  EXPECT_EQ(gc.SessionGoldResultPrePanel(), 1);
  // The 50 frames before the death are 1 s of play. The 2.02 s of waiting is not added, and the
  // tolerance covers about one frame.
  EXPECT_NEAR(gc.CumulativeWinTime(), 1.0f, 0.03f);
  EXPECT_FLOAT_EQ(gc.CumulativeLoseTime(), 0.0f);
}

TEST(RoundEnd, SlowMotionStretchesTheWaitAndTimeSpentCountsRealTime) {
  GameFixture f;
  GameController& gc = *f.Build();
  gc.SetGameActive();
  f.engine->GetTime().timeScale = 0.25f;
  f.Frames(645);  // 12.9 s real, 3.225 s scaled
  gc.CharacterDead(ListedEnemy(gc, 0));
  f.Frames(200);  // 4 s real = 1 s scaled: still waiting
  EXPECT_TRUE(f.Shown("total").empty());
  // Now 410 frames since the kill make 8.2 s real and 2.05 s scaled, just past the wait.
  f.Frames(210);
  EXPECT_FALSE(f.Shown("total").empty());
  // The same 12.9 s of play is measured in two ways: analytics floors the real time to 12, while
  // the cumulative time adds the scaled 3.225.
  EXPECT_EQ(f.analytics->Sent().back().fields, (Fields{{"level", 0}, {"time_spent", 12}}));
  EXPECT_NEAR(gc.CumulativeWinTime(), 3.225f, 0.02f);
}

TEST(Analytics, LevelEncodingAndRestart) {
  struct Case {
    int type, level, encoded;
  } cases[] = {{0, 0, 0}, {0, 1, 2}, {0, 4, 5}, {1, 3, -2}, {2, 0, -3}};
  for (auto& c : cases) {
    GameFixture f;
    f.Store().SetInt("LevelTypeSelected", c.type);
    f.Store().SetInt("CurrentLevel", c.level);
    GameController& gc = *f.Build();
    gc.SetGameActive();
    // Starting the game a second time with no end in between is sent as a restart, not as another
    // level_start.
    gc.SetGameActive();
    ASSERT_EQ(f.analytics->Sent().size(), 2u);
    EXPECT_EQ(f.analytics->Sent()[0].name, "level_start");
    EXPECT_EQ(f.analytics->Sent()[1].name, "restart");
    EXPECT_EQ(f.analytics->Sent()[0].fields, (Fields{{"level", c.encoded}}));
  }
}

TEST(Analytics, LaunchCounterAcrossThreeLaunchesOfOneDataDirectory) {
  const TempDir dir("launch-counter");
  for (int launch = 1; launch <= 3; ++launch) {
    // Each pass is a launch of its own: a new engine that shares only the directory with the one
    // before, so the count has to come from disk.
    Engine engine;
    engine.SetSettings(SettingsStore::Open(dir.Path(), nullptr));
    auto* analytics = engine.AddModule<AnalyticsClient>(dir.Path());
    std::vector<AnalyticsClient::Event> sent;
    analytics->onSent = [&](const AnalyticsClient::Event& e) { sent.push_back(e); };
    engine.RegisterScene("S", [](Engine& e) {
      Entity* c = e.CreateEntity("SessionCounter");
      c->SetTag(SessionCounter::SESSION_COUNTER_TAG);
      c->AddComponent<SessionCounter>();
    });
    engine.LoadSceneNow("S");
    // Loading the scene again creates a second counter object, which has to go without counting:
    // one object and one event must remain after the two ticks.
    engine.LoadScene("S");
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(engine.CountWithTag(SessionCounter::SESSION_COUNTER_TAG), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields, (Fields{{"count", launch}}));
    EXPECT_EQ(engine.Settings().GetInt("PREFKEY_sessions_count"), launch);
  }
  std::ifstream in(dir / "analytics.jsonl");
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    // Line n must carry count n, so events are added to the file and those of earlier launches
    // stay in it.
    EXPECT_NE(line.find("\"event\":\"game_start\",\"fields\":{\"count\":" + std::to_string(lines) + "}"), std::string::npos)
        << line;
  }
  EXPECT_EQ(lines, 3);
}

}  // namespace
}  // namespace fb::test
