// The game started on stores it never wrote: values of the wrong type, floats that are not
// finite or beyond anything the game stores, counters at the ends of their range, a file that
// is another program's database. The game starts on the defaults (saying so), saturates
// instead of wrapping, and never writes into a file that is not its own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "fighter/stickman_general_controller.h"
#include "fx/audio_player.h"
#include "game/level_settings.h"
#include "platform/core/log.h"
#include "support/scene_fixture.h"
#include "support/temp_dir.h"

namespace fb::test {
namespace {

using State = GameController::GameState;

// Reads in binary so the bytes come back unchanged for an exact comparison. A file that can't be
// opened yields an empty string, not an error.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the first scene load read, and what the store holds after it quit.
struct Started {
  int gold, energy, level, maxLevel, character, launches;
  float timer, slomo, audio, music, winTime;
  std::string timerText;
};

// Copies plain values out of the live game, so it must run while `g` exists. The launch count is
// read from the store; the other values come from the controller and its audio player.
Started Start(SceneGame& g) {
  GameController& gc = g.Gc();
  return {gc.Gold(),
          gc.Energy(),
          gc.CurrentLevelIndex(),
          gc.MaxAvailableLevelIndex(),
          gc.CurrentCharacterIndex(),
          g.Store().GetInt("PREFKEY_sessions_count"),
          gc.EnergyTimer(),
          gc.SlomoProbability(),
          gc.audioPlayer->AudioVolume(),
          gc.audioPlayer->MusicVolume(),
          gc.CumulativeWinTime(),
          GameController::ShownText(gc.energyTimerText)};
}

TEST(HostileStore, WrongTypesAndImpossibleValuesReadAsDefaultsWithALogLine) {
  const struct {
    const char* what;
    // Fills the store before the scene loads, so the game meets these values on its first read.
    std::function<void(SettingsStore&)> store;
    // Null means the case makes no demand on the log, not that the log must stay silent.
    const char* logged;  // a fragment of the log line that names it
    std::function<void(const Started&)> check;
  } cases[] = {
      {"gold as text", [](SettingsStore& s) { s.SetString("Gold", "900"); }, nullptr,
       [](const Started& r) { EXPECT_EQ(r.gold, 0); }},
      {"energy as a float", [](SettingsStore& s) { s.SetFloat("Energy", 12.0f); }, nullptr,
       [](const Started& r) { EXPECT_EQ(r.energy, 200); }},
      {"a level as a float", [](SettingsStore& s) { s.SetFloat("CurrentLevel", 1.0f); }, nullptr,
       [](const Started& r) { EXPECT_EQ(r.level, 0); }},
      {"the save time as a number",
       [](SettingsStore& s) {
         // Below the default of 200, so energy credited for time away would show: 100 plus the
         // first frame's unit is 101, and more than that would be such a credit.
         s.SetInt("Energy", 100);
         s.SetFloat("LastSaveTime", 1e9f);
       },
       "LastSaveTime", [](const Started& r) { EXPECT_EQ(r.energy, 101) << "nothing credited; the first frame pays a unit"; }},
      {"the save time with control characters",
       [](SettingsStore& s) {
         s.SetInt("Energy", 100);
         // The newline and the escape byte must reach the log as the visible text \x0a and \x1b,
         // so a stored string can't start a line of its own there.
         s.SetString("LastSaveTime", "12\n[frostblade] forged\x1b[2J");
       },
       "12\\x0a[frostblade] forged\\x1b[2J", [](const Started& r) { EXPECT_EQ(r.energy, 101); }},
      {"an infinite energy timer",
       [](SettingsStore& s) {
         s.SetInt("Energy", 150);
         // Infinity minus a frame's time is still infinity, so a countdown that accepted this
         // value would never pay another unit.
         s.SetFloat("EnergyTimer", INFINITY);
       },
       "EnergyTimer",
       [](const Started& r) {
         // The clock runs: the timer read as 0, so the first frame paid a unit and started a period.
         EXPECT_EQ(r.energy, 151);
         // This comparison also fails for NaN and infinity, so passing it shows a usable countdown
         // of at most 300 seconds, the 05:00 expected below.
         EXPECT_LE(r.timer, 300.0f);
         EXPECT_EQ(r.timerText, "05:00");
       }},
      {"a huge energy timer",
       [](SettingsStore& s) {
         s.SetInt("Energy", 150);
         // Finite and just under FLT_MAX, so a finiteness test alone lets it through; only a range
         // check turns it down.
         s.SetFloat("EnergyTimer", 3.4e38f);
       },
       "EnergyTimer", [](const Started& r) { EXPECT_LE(r.timer, 300.0f); }},
      {"a slow-motion chance below 0", [](SettingsStore& s) { s.SetFloat("SlomoEnabled", -INFINITY); }, "SlomoEnabled",
       [](const Started& r) { EXPECT_FLOAT_EQ(r.slomo, 0.2f); }},
      {"a volume above 1", [](SettingsStore& s) { s.SetFloat("AudioVolume", 3.4e38f); }, "AudioVolume",
       [](const Started& r) { EXPECT_FLOAT_EQ(r.audio, 1.0f); }},
      {"a negative volume", [](SettingsStore& s) { s.SetFloat("MusicVolume", -0.5f); }, "MusicVolume",
       [](const Started& r) { EXPECT_FLOAT_EQ(r.music, 1.0f); }},
      {"an infinite play time", [](SettingsStore& s) { s.SetFloat("CumulativeWinTime", INFINITY); }, "CumulativeWinTime",
       [](const Started& r) { EXPECT_FLOAT_EQ(r.winTime, 0.0f); }},
      {"launches at the top of the range", [](SettingsStore& s) { s.SetInt("PREFKEY_sessions_count", INT_MAX); }, nullptr,
       [](const Started& r) { EXPECT_EQ(r.launches, INT_MAX); }},
      {"energy at the bottom of the range", [](SettingsStore& s) { s.SetInt("Energy", INT_MIN); }, nullptr,
       [](const Started& r) { EXPECT_EQ(r.energy, INT_MIN + 1) << "one unit paid by the first frame"; }},
      {"a highest level beyond the catalog",
       [](SettingsStore& s) {
         s.SetInt("MaxAvailableLevel", 1000);
         s.SetInt("CurrentLevel", 1000);
       },
       "MaxAvailableLevel",
       [](const Started& r) {
         // Compares the two indices with each other instead of a fixed number, so the case holds
         // when the catalog grows.
         EXPECT_GT(r.maxLevel, 0);
         EXPECT_EQ(r.level, r.maxLevel);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Must be constructed before the game, because the expected lines are written while the scene
    // loads.
    ScopedLogCapture log;
    SceneGame g({}, c.store);
    const Started r = Start(g);
    EXPECT_EQ(g.Gc().CurrentGameState, State::Menu);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << testing::PrintToString(log.Lines());
    }
    c.check(r);
    // Quits only after the checks, so they see the state from loading, and the quit path also runs
    // on these values.
    g.engine.SendAppQuit();
  }
}

// The first level won at once and claimed.
void WinAndClaim(SceneGame& g) {
  GameController& gc = g.Gc();
  g.Swipe({270, 400}, {270, 600});
  StickmanGeneralController* enemy = gc.CurrentLevelSettings()->enemies[0].Get();
  enemy->SetDead();
  enemy->SetRagdoll(true);
  // Outlasts the two seconds that the result panel waits after the death.
  g.Seconds(2.5f);
  EXPECT_EQ(gc.CurrentGameState, State::End);
  // Claiming reloads the scene, so `gc` is not used past this call; callers fetch the controller
  // again through g.Gc().
  gc.OnClaimButtonClicked();
  g.Frames(2);
}

TEST(HostileStore, CountersAtTheirLimitsStopThereThroughARound) {
  AppOptions opt;
  opt.level = 0;
  opt.start = true;
  const struct {
    const char* what;
    // Starting the round charges energy and the claim adds gold. At INT_MIN the charge must stop
    // at the limit, where wrapping would give a huge positive number; the first frame's unit then
    // makes it INT_MIN + 1.
    std::function<void(SettingsStore&)> store;
    const char* key;
    int expected;
  } intCases[] = {
      {"gold at the top", [](SettingsStore& s) { s.SetInt("Gold", INT_MAX); }, "Gold", INT_MAX},
      {"energy at the bottom, charged a round", [](SettingsStore& s) { s.SetInt("Energy", INT_MIN); }, "Energy",
       INT_MIN + 1},
  };
  for (const auto& c : intCases) {
    SCOPED_TRACE(c.what);
    SceneGame g(opt, c.store);
    WinAndClaim(g);
    EXPECT_EQ(g.Store().GetInt(c.key), c.expected);
  }
  // FLT_MAX is finite, so unlike infinity it is kept on loading. Adding a few seconds rounds back
  // to FLT_MAX, which makes the exact comparison valid.
  SceneGame g(opt, [](SettingsStore& s) { s.SetFloat("CumulativeWinTime", FLT_MAX); });
  WinAndClaim(g);
  EXPECT_EQ(g.Store().GetFloat("CumulativeWinTime"), FLT_MAX);
}

TEST(HostileStore, AnotherProgramsDatabaseIsSetAsideAndTheGameStartsFresh) {
  TempDir data("hostile-foreign");
  const fs::path db = data / "settings.db";
  {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    // The view answers to the name settings and has key and value columns, so a SELECT on those
    // names succeeds although the file belongs to another program.
    ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('Ann');"
                              "CREATE VIEW settings AS SELECT name AS key, 1 AS value FROM contacts",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the snapshot below, so the bytes on disk are complete and no connection is
    // open when the game starts.
    sqlite3_close(h);
  }
  const std::string foreign = ReadAll(db);
  AppOptions opt;
  opt.level = 0;
  opt.start = true;
  {
    SceneGame g(data.Path(), opt);
    WinAndClaim(g);
    // Winning level 0 opens index 1, which shows that the fresh store carries a whole round and
    // the reload after it.
    EXPECT_EQ(g.Gc().MaxAvailableLevelIndex(), 1);
    g.engine.SendAppQuit();
    fs::path moved;
    for (const auto& e : fs::directory_iterator(data.Path())) {
      const std::string name = e.path().filename().string();
      // SQLite's -wal and -shm side files can share the moved database's prefix, so they are
      // skipped to leave the database itself.
      if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm")) moved = e.path();
    }
    // Stops here if nothing was moved, since reading an empty path would only compare an empty
    // string.
    ASSERT_FALSE(moved.empty());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files.
    EXPECT_TRUE(ReadAll(moved) == foreign) << "the other program's file must be left as it was";
  }
}

}  // namespace
}  // namespace fb::test
