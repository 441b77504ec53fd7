/*
 * Checks how a controller takes its progress from the settings store while it is built, and how it
 * writes that progress back. Most tests make a fresh GameFixture, put values in its store where
 * needed, and only then call Build(), because values set later would miss the load. They then
 * compare the controller's getters, the texts on screen and the store itself with the expected
 * numbers. Writes are tested by three paths: the setters, an explicit Save(), and the engine's
 * pause, focus and quit events.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace fb::test {
namespace {

TEST(GameProgress, EmptyStoreGivesFirstLaunchDefaults) {
  GameFixture f;
  GameController& gc = *f.Build();
  EXPECT_EQ(gc.CurrentGameState, GameController::GameState::Menu);
  EXPECT_EQ(gc.CurrentCharacterIndex(), 0);
  EXPECT_EQ(gc.CurrentLevelIndex(), 0);
  EXPECT_EQ(gc.LevelTypeSelected(), LevelType::Normal);
  EXPECT_EQ(gc.MaxAvailableLevelIndex(), 0);
  EXPECT_FLOAT_EQ(gc.SlomoProbability(), 0.2f);
  EXPECT_FALSE(gc.SwiperSilhuetteEnabled());
  EXPECT_TRUE(gc.SwiperArrowEnabled());
  EXPECT_TRUE(gc.SwiperStaminaEnabled());
  EXPECT_EQ(gc.Gold(), 0);
  EXPECT_EQ(gc.Energy(), 200);
  // Character 0 is owned from the start and so is not offered, while the other nine are neither
  // owned nor offered.
  EXPECT_TRUE(gc.CharacterSold()[0]);
  EXPECT_FALSE(gc.CharacterAvailableForSale()[0]);
  for (int i = 1; i < 10; ++i) {
    EXPECT_FALSE(gc.CharacterSold()[i]) << i;
    EXPECT_FALSE(gc.CharacterAvailableForSale()[i]) << i;
  }
  EXPECT_EQ(f.Shown("gold"), "0");
  ASSERT_NE(gc.PlayerObject(), nullptr);
  EXPECT_EQ(gc.PlayerObject()->GetTransform().Position(), glm::vec3(0, 0.6f, 0));
  ASSERT_NE(gc.LevelObject(), nullptr);
  EXPECT_EQ(gc.LevelObject()->GetTransform().Position(), glm::vec3(0));
}

TEST(GameProgress, ReadingRules) {
  // The swiper switches take values other than 0, such as 2 or -1, as on. A sold flag is stricter:
  // 1 means sold, but 2 reads as false.
  struct Case {
    const char* key;
    int stored;
    std::function<bool(GameController&)> read;
    bool expected;
  } cases[] = {
      {"SwiperArrowEnabled", 2, [](GameController& g) { return g.SwiperArrowEnabled(); }, true},
      {"SwiperArrowEnabled", 0, [](GameController& g) { return g.SwiperArrowEnabled(); }, false},
      {"SwiperSilhuetteEnabled", -1, [](GameController& g) { return g.SwiperSilhuetteEnabled(); }, true},
      {"SwiperStaminaEnabled", 0, [](GameController& g) { return g.SwiperStaminaEnabled(); }, false},
      {"CharacterSold_3", 2, [](GameController& g) { return g.CharacterSold()[3]; }, false},
      {"CharacterSold_3", 1, [](GameController& g) { return g.CharacterSold()[3]; }, true},
      {"CharacterAvailableForSale_9", 1, [](GameController& g) { return g.CharacterAvailableForSale()[9]; }, true},
      // Character 0's keys are never read.
      {"CharacterSold_0", 0, [](GameController& g) { return g.CharacterSold()[0]; }, true},
      {"CharacterAvailableForSale_0", 1, [](GameController& g) { return g.CharacterAvailableForSale()[0]; }, false},
  };
  for (const Case& c : cases) {
    // A new fixture for each row keeps one row's stored key from reaching the next.
    GameFixture f;
    f.Store().SetInt(c.key, c.stored);
    EXPECT_EQ(c.read(*f.Build()), c.expected) << c.key << "=" << c.stored;
  }
}

TEST(GameProgress, StoredValuesTheGameNeverWritesAreMendedWithALogLine) {
  // The fixture's catalog has five levels (indices 0 to 4).
  struct Case {
    // Where both level keys are stored, the mended highest level caps the current one: 99 and 99
    // become 4 and 4, while 99 and 3 become 4 and 3.
    std::vector<std::pair<const char*, int>> stored;
    const char* logged;  // the key named in the log line
    int character, level, type, maxLevel;
  } cases[] = {
      {{{"CurrentCharacter", 10}}, "CurrentCharacter", 0, 0, 0, 0},
      {{{"CurrentCharacter", -1}}, "CurrentCharacter", 0, 0, 0, 0},
      {{{"LevelTypeSelected", 3}}, "LevelTypeSelected", 0, 0, 0, 0},
      {{{"CurrentLevel", -3}}, "CurrentLevel", 0, 0, 0, 0},
      // A level beyond those open to the player is the highest open one.
      {{{"MaxAvailableLevel", 2}, {"CurrentLevel", 3}}, "CurrentLevel", 0, 2, 0, 2},
      {{{"MaxAvailableLevel", -2}}, "MaxAvailableLevel", 0, 0, 0, 0},
      // A catalog that shrank keeps the progress up to its last level.
      {{{"MaxAvailableLevel", 99}, {"CurrentLevel", 99}}, "MaxAvailableLevel", 0, 4, 0, 4},
      {{{"MaxAvailableLevel", 99}, {"CurrentLevel", 3}}, "MaxAvailableLevel", 0, 3, 0, 4},
  };
  for (const Case& c : cases) {
    const std::string what = testing::PrintToString(c.stored);
    GameFixture f;
    for (const auto& [key, value] : c.stored) f.Store().SetInt(key, value);
    // The capture has to be in place before Build(), which is when the mending and its log lines
    // happen.
    ScopedLogCapture log;
    GameController& gc = *f.Build();
    EXPECT_TRUE(log.Contains(c.logged)) << what;
    EXPECT_EQ(gc.CurrentCharacterIndex(), c.character) << what;
    EXPECT_EQ(gc.CurrentLevelIndex(), c.level) << what;
    EXPECT_EQ(gc.LevelTypeSelected(), static_cast<LevelType>(c.type)) << what;
    EXPECT_EQ(gc.MaxAvailableLevelIndex(), c.maxLevel) << what;
    EXPECT_NE(gc.PlayerObject(), nullptr) << what;
    EXPECT_NE(gc.LevelObject(), nullptr) << what;
    // Save() must put the mended numbers in the store, so a stored 99 is 4 afterwards. The
    // fallback -100 matches no expected value, so a missing key fails too.
    gc.Save();
    EXPECT_EQ(f.Store().GetInt("CurrentLevel", -100), c.level) << what;
    EXPECT_EQ(f.Store().GetInt("MaxAvailableLevel", -100), c.maxLevel) << what;
  }
}

// Gold has no lower bound at load, because a lost level can pay a negative total and leave the
// player below 0.
TEST(GameProgress, NegativeGoldStaysAsStored) {
  GameFixture f;
  f.Store().SetInt("Gold", -2000);
  EXPECT_EQ(f.Build()->Gold(), -2000);
}

// Neither Save() nor a frame is called for in this test, so what the store holds after a setter
// was written by that setter itself.
TEST(GameProgress, SettersWriteTheirKeyAtOnce) {
  GameFixture f;
  GameController& gc = *f.Build();
  SettingsStore& s = f.Store();
  gc.SetGold(42);
  EXPECT_EQ(s.GetInt("Gold"), 42);
  EXPECT_EQ(f.Shown("gold"), "42");
  gc.SetEnergy(150);
  EXPECT_EQ(s.GetInt("Energy"), 150);
  EXPECT_EQ(f.Shown("energy"), "150/200");
  gc.SetEnergyTimer(77);
  EXPECT_FLOAT_EQ(s.GetFloat("EnergyTimer"), 77.0f);
  gc.SetSwiperSilhuette(true);
  gc.SetSwiperArrow(false);
  gc.SetSwiperStamina(false);
  // The fallback -1 tells a written 0 from a key that is absent.
  EXPECT_EQ(s.GetInt("SwiperSilhuetteEnabled", -1), 1);
  EXPECT_EQ(s.GetInt("SwiperArrowEnabled", -1), 0);
  EXPECT_EQ(s.GetInt("SwiperStaminaEnabled", -1), 0);
  gc.SetSlomo(0.75f);
  EXPECT_FLOAT_EQ(s.GetFloat("SlomoEnabled"), 0.75f);
  gc.SetCharacter(4);
  // The level is set while the highest open one is still 0, and 3 is stored as given: the setter
  // does not cap it.
  gc.SetLevel(3);
  gc.SetLevelTypeSelected(LevelType::Arena);
  gc.SetMaxAbailableLevel(4);
  EXPECT_EQ(s.GetInt("CurrentCharacter"), 4);
  EXPECT_EQ(s.GetInt("CurrentLevel"), 3);
  EXPECT_EQ(s.GetInt("LevelTypeSelected"), 2);
  EXPECT_EQ(s.GetInt("MaxAvailableLevel"), 4);
  gc.SetCharacterAvailableForSale(6, true);
  gc.SetCharacterSold(6, true);
  EXPECT_EQ(s.GetInt("CharacterAvailableForSale_6"), 1);
  EXPECT_EQ(s.GetInt("CharacterSold_6"), 1);
}

TEST(GameProgress, SaveWritesEveryKeyWithItsType) {
  GameFixture f;
  GameController& gc = *f.Build();
  gc.Save();
  SettingsStore& s = f.Store();
  // Nothing was changed since the load, so the defaults have to be written as well. The odd
  // fallback would come back for a key that Save() left out.
  const char* ints[] = {"Energy", "Gold", "CurrentCharacter", "CurrentLevel", "LevelTypeSelected", "MaxAvailableLevel",
                        "SwiperSilhuetteEnabled", "SwiperArrowEnabled", "SwiperStaminaEnabled"};
  for (const char* k : ints) EXPECT_NE(s.GetInt(k, -12345), -12345) << k;
  const char* floats[] = {"EnergyTimer", "SlomoEnabled", "AudioVolume", "MusicVolume", "CumulativeWinTime",
                          "CumulativeLostTime"};
  for (const char* k : floats) EXPECT_NE(s.GetFloat(k, -12345.0f), -12345.0f) << k;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(s.GetInt("CharacterSold_" + std::to_string(i), -1), i == 0 ? 1 : 0);
    EXPECT_EQ(s.GetInt("CharacterAvailableForSale_" + std::to_string(i), -1), 0);
  }
  EXPECT_EQ(s.GetString("LastSaveTime"), std::to_string(f.now));
  EXPECT_EQ(s.GetInt("SwiperArrowEnabled"), 1);
  EXPECT_FLOAT_EQ(s.GetFloat("SlomoEnabled"), 0.2f);
  EXPECT_FLOAT_EQ(s.GetFloat("AudioVolume"), 1.0f);
}

TEST(GameProgress, PauseAndFocusLossSaveButComingBackDoesNot) {
  struct Case {
    std::function<void(Engine&)> event;
    bool saves;
  } cases[] = {
      {[](Engine& e) { e.SendAppPause(true); }, true},
      {[](Engine& e) { e.SendAppPause(false); }, false},
      {[](Engine& e) { e.SendAppFocus(false); }, true},
      {[](Engine& e) { e.SendAppFocus(true); }, false},
      {[](Engine& e) { e.SendAppQuit(); }, true},
  };
  for (auto& c : cases) {
    GameFixture f;
    f.Build();
    f.Frames(1);
    // Without the key, finding it again after the event can only mean that the event saved.
    f.Store().DeleteKey("LastSaveTime");
    c.event(*f.engine);
    EXPECT_EQ(f.Store().HasKey("LastSaveTime"), c.saves);
  }
}

TEST(GameProgress, LevelNames) {
  struct Case {
    int index;
    const char* name;
  } cases[] = {{0, "Level 1"}, {59, "Level 60"}, {60, "Challenge 1"}, {75, "Challenge 16"}};
  // Indices start at 0 and names at 1, so index 59 is Level 60. From index 60 the count starts
  // over: 75 - 60 + 1 gives Challenge 16.
  for (auto& c : cases) EXPECT_EQ(GameController::GetLevelName(c.index), c.name);
}

}  // namespace
}  // namespace fb::test
