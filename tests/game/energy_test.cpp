#include <gtest/gtest.h>

#include <cmath>

#include "game_fixture.h"

namespace fb::test {
namespace {

TEST(Energy, StartUpCredit) {
  const int64_t kYear = 365LL * 24 * 3600;
  struct Case {
    const char* what;
    std::optional<int> energy;
    std::optional<float> timer;
    std::optional<std::string> lastSave;  // relative seconds ago, or raw text when prefixed '='
    int expectedEnergy;
    float expectedTimer;
  } cases[] = {
      {"full", 200, 120.0f, "1000", 200, 0.0f},
      {"absent energy is full", std::nullopt, std::nullopt, std::nullopt, 200, 0.0f},
      {"three units and remainder", 150, 120.0f, "1000", 153, 20.0f},
      // The extra unit closes a period 50 s into the time away; the next one has 250 s to go.
      // (Left at -50, the first frame paid a second unit.)
      {"the extra unit", 150, 50.0f, "1000", 154, 250.0f},
      {"the extra unit after a short absence", 150, 1.0f, "3", 151, 298.0f},
      // A timer the game never writes reads as 0 (and is logged): it must not stop the clock.
      {"an infinite timer", 150, INFINITY, "1000", 154, 200.0f},
      {"a timer beyond one period", 150, 3.4e38f, "0", 150, 0.0f},
      {"a negative timer", 150, -7.0f, "0", 150, 0.0f},
      {"to the cap", 199, 0.0f, "300", 200, 0.0f},
      {"a year away", 10, 10.0f, std::to_string(kYear), 200, 0.0f},
      {"clock set back", 100, 42.0f, "-5000", 100, 42.0f},
      {"no timer, no time", 150, std::nullopt, "0", 150, 0.0f},
      {"above the cap is capped", 250, 0.0f, "0", 200, 0.0f},
      {"not a number credits nothing", 100, 42.0f, "=12abc", 100, 42.0f},
      {"far past", 10, 0.0f, "=-9223372036854775807", 200, 0.0f},
      {"a deep debt refilled after a year", -500, 0.0f, std::to_string(kYear), 200, 0.0f},
      {"a deep debt partly refilled", -500, 10.0f, "180000", 100, 10.0f},
  };
  for (const Case& c : cases) {
    GameFixture f;
    if (c.energy) f.Store().SetInt("Energy", *c.energy);
    if (c.timer) f.Store().SetFloat("EnergyTimer", *c.timer);
    if (c.lastSave) {
      if ((*c.lastSave)[0] == '=') f.Store().SetString("LastSaveTime", c.lastSave->substr(1));
      else f.Store().SetString("LastSaveTime", std::to_string(f.now - std::stoll(*c.lastSave)));
    }
    GameController& gc = *f.Build();
    EXPECT_EQ(gc.Energy(), c.expectedEnergy) << c.what;
    EXPECT_FLOAT_EQ(gc.EnergyTimer(), c.expectedTimer) << c.what;
    EXPECT_EQ(f.Shown("energy"), std::to_string(c.expectedEnergy) + "/200") << c.what;
    if (c.expectedEnergy == 200) {
      EXPECT_EQ(f.Shown("timer"), "00:00") << c.what;
    }
  }
}

TEST(Energy, PerFrameCountdown) {
  GameFixture f;
  GameController& gc = *f.Build();
  gc.SetEnergy(190);
  f.Frames(1);  // the timer was 0: one unit at once, a fresh period
  EXPECT_EQ(gc.Energy(), 191);
  EXPECT_FLOAT_EQ(gc.EnergyTimer(), 300.0f);
  // 50 frames of 0.02 s take one second off the 300 s period. The check allows a small error
  // because the steps add up in floating point.
  f.Frames(50, 0.02f);
  EXPECT_NEAR(gc.EnergyTimer(), 299.0f, 1e-3);
  EXPECT_EQ(f.Shown("timer"), "04:59");
  // Outside the menu the text stands still.
  gc.CurrentGameState = GameController::GameState::Active;
  f.Frames(50, 0.02f);
  EXPECT_EQ(f.Shown("timer"), "04:59");
  // A stopped time scale stops the countdown.
  f.engine->GetTime().timeScale = 0;
  const float before = gc.EnergyTimer();
  f.Frames(10);
  EXPECT_FLOAT_EQ(gc.EnergyTimer(), before);
}

// Filling up during play leaves 300 s on the timer, while start-up at the cap sets it to 0. Once
// energy is full the countdown stands still, so ten more frames change nothing.
TEST(Energy, UnitThatFillsLeavesTheTimerAtAFullPeriod) {
  GameFixture f;
  GameController& gc = *f.Build();
  gc.SetEnergy(199);
  f.Frames(1);
  EXPECT_EQ(gc.Energy(), 200);
  EXPECT_FLOAT_EQ(gc.EnergyTimer(), 300.0f);
  EXPECT_EQ(f.Shown("timer"), "05:00");
  f.Frames(10);
  EXPECT_FLOAT_EQ(gc.EnergyTimer(), 300.0f);
}

TEST(Energy, CountdownText) {
  struct Case {
    float t;
    const char* text;
  } cases[] = {{300, "05:00"}, {59.9f, "00:59"}, {0, "00:00"}, {754, "12:34"}, {9.5f, "00:09"}, {600, "10:00"},
               // A countdown below zero has run out; no minus sign reaches either field.
               {-0.5f, "00:00"}, {-30, "00:00"}, {-754, "00:00"},
               // Values no clock reaches still give text, without a float-to-int overflow.
               {INFINITY, "2147483647:00"}, {-INFINITY, "00:00"}, {NAN, "00:00"}};
  for (auto& c : cases) EXPECT_EQ(GameController::FormatEnergyTimer(c.t), c.text) << c.t;
}

TEST(Energy, DeductOnStartChargesTheChosenRound) {
  struct Case {
    LevelType type;
    int level;
    int expected;
  } cases[] = {{LevelType::Normal, 2, 193}, {LevelType::Idle, 2, 197}, {LevelType::Arena, 2, 196},
               {LevelType::Arena, 4, 196}};
  for (auto& c : cases) {
    GameFixture f;
    GameController& gc = *f.Build();
    gc.SetLevelTypeSelected(c.type);
    gc.SetLevel(c.level);
    gc.DeductEnergyOnStart();
    EXPECT_EQ(gc.Energy(), c.expected);
    EXPECT_EQ(f.Store().GetInt("Energy"), c.expected);
  }
}

TEST(Energy, ChargeBelowZeroIsKept) {
  GameFixture f;
  GameController& gc = *f.Build();
  // Level 0 costs 5, so 3 units become -2: the charge is neither refused nor stopped at zero.
  gc.SetEnergy(3);
  gc.DeductEnergyOnStart();
  EXPECT_EQ(gc.Energy(), -2);
}

}  // namespace
}  // namespace fb::test
