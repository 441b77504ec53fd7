// The program's saves and analytics log after whole runs: a first launch and a second one,
// and a numbered level played from the command line to a win and a claim.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <variant>
#include <vector>

#include "support/program_runner.h"
#include "platform/store/settings_store.h"

namespace fb::test {
namespace {

using nlohmann::json;

// Every line of analytics.jsonl as a parsed object (a line that is not JSON fails the test).
std::vector<json> AnalyticsLines(const fs::path& dir) {
  std::vector<json> out;
  std::istringstream in(Slurp(dir / "analytics.jsonl"));
  std::string line;
  while (std::getline(in, line)) {
    json j = json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
    EXPECT_TRUE(j.is_object() && j["t"].is_number_integer() && j["session"].is_number_integer() &&
                j["event"].is_string())
        << line;
    out.push_back(j);
  }
  return out;
}

std::unique_ptr<SettingsStore> OpenStore(const fs::path& dir) {
  std::string error;
  auto s = SettingsStore::Open(dir, &error);
  EXPECT_NE(s, nullptr) << error;
  return s;
}

TEST(ProgramRound, AFirstLaunchSavesEveryDefaultAndCountsItself) {
  const TempDir dir("first");
  const fs::path& d = dir.Path();
  RunResult r = Frostblade("--headless --frames 2 --data-dir " + d.string());
  ASSERT_EQ(r.code, 0) << r.output;
  {
    auto store = OpenStore(d);
    ASSERT_NE(store, nullptr);
    using Value = std::variant<int, float>;
    const std::pair<std::string, Value> defaults[] = {
        {"CurrentCharacter", 0},        {"CurrentLevel", 0},          {"LevelTypeSelected", 0},
        {"MaxAvailableLevel", 0},       {"SlomoEnabled", 0.2f},       {"SwiperSilhuetteEnabled", 0},
        {"SwiperArrowEnabled", 1},      {"SwiperStaminaEnabled", 1},  {"Gold", 0},
        {"Energy", 200},                {"EnergyTimer", 0.0f},        {"CumulativeWinTime", 0.0f},
        {"CumulativeLostTime", 0.0f},   {"AudioVolume", 1.0f},        {"MusicVolume", 1.0f},
        {"CharacterSold_0", 1},         {"CharacterAvailableForSale_0", 0},
    };
    for (const auto& [key, value] : defaults) {
      ASSERT_TRUE(store->HasKey(key)) << key;
      if (std::holds_alternative<int>(value)) EXPECT_EQ(store->GetInt(key, -99), std::get<int>(value)) << key;
      else EXPECT_FLOAT_EQ(store->GetFloat(key, -99), std::get<float>(value)) << key;
    }
    for (int i = 1; i < 10; ++i) {
      EXPECT_EQ(store->GetInt("CharacterSold_" + std::to_string(i), -1), 0) << i;
      EXPECT_EQ(store->GetInt("CharacterAvailableForSale_" + std::to_string(i), -1), 0) << i;
    }
    const std::string saved = store->GetString("LastSaveTime", "");
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(saved.find_first_not_of("0123456789"), std::string::npos) << saved;
  }
  for (int launch = 1; launch <= 2; ++launch) {
    if (launch == 2) {
      ASSERT_EQ(Frostblade("--headless --frames 2 --data-dir " + d.string()).code, 0);
    }
    const std::vector<json> lines = AnalyticsLines(d);
    ASSERT_EQ(lines.size(), static_cast<size_t>(launch));
    const json& last = lines.back();
    EXPECT_EQ(last["event"], "game_start");
    EXPECT_EQ(last["session"], launch);
    EXPECT_EQ(last["fields"], json({{"count", launch}}));
  }
}

// Fifteen swipes down, a little to the left and a little to the right in turn, kill level index
// 2's Duelist (seed 11); the CLAIM button is pressed once the result
// panel has bounced in.
std::string WinLevel3() {
  std::string s;
  for (int i = 0; i < 15; ++i) {
    const int f = 30 + 100 * i, x = i % 2 ? 300 : 240;
    s += std::to_string(f) + " down 270 600\n" + std::to_string(f + 2) + " move " + std::to_string(x) + " 400\n" +
         std::to_string(f + 4) + " up " + std::to_string(x) + " 400\n";
  }
  return s + "1900 down 270 435\n1902 up 270 435\n";
}

TEST(ProgramRound, LevelThreePlayedFromTheCommandLineIsWonPaidAndUnlocksTheNext) {
  const TempDir dir("level3");
  const fs::path& d = dir.Path();
  {
    // A player who has reached level index 2 and holds 40 gold.
    auto store = OpenStore(d);
    ASSERT_NE(store, nullptr);
    store->SetInt("MaxAvailableLevel", 2);
    store->SetInt("Gold", 40);
  }
  std::ofstream(d / "win.txt") << WinLevel3();
  RunResult r = Frostblade("--headless --seed 11 --level 2 --start --frames 2000 --data-dir " + d.string() +
                           " --input " + (d / "win.txt").string());
  ASSERT_EQ(r.code, 0) << r.output;

  const std::vector<json> lines = AnalyticsLines(d);
  std::vector<std::string> names;
  for (const json& j : lines) names.push_back(j["event"]);
  ASSERT_EQ(names, (std::vector<std::string>{"game_start", "level_start", "level_complete", "main_menu"}))
      << Slurp(d / "analytics.jsonl");
  EXPECT_EQ(lines[1]["fields"], json({{"level", 3}}));
  const json& done = lines[2]["fields"];
  EXPECT_EQ(done["level"], 3);
  EXPECT_GE(done["time_spent"].get<int>(), 1);
  // "level" comes before "time_spent"; "main_menu" has no fields.
  EXPECT_NE(Slurp(d / "analytics.jsonl").find("\"fields\":{\"level\":3,\"time_spent\":"), std::string::npos);
  EXPECT_FALSE(lines[3].contains("fields"));

  auto store = OpenStore(d);
  ASSERT_NE(store, nullptr);
  const int reward = store->GetInt("Gold", -1) - 40;
  EXPECT_GE(reward, 180 - 15);
  EXPECT_LE(reward, 180 + 15);
  EXPECT_EQ(store->GetInt("MaxAvailableLevel", -1), 3);
  EXPECT_EQ(store->GetInt("CurrentLevel", -1), 3);
  EXPECT_EQ(store->GetInt("LevelTypeSelected", -1), 0);
  EXPECT_EQ(store->GetInt("PREFKEY_last_played_level", -1), 2);
  // Level 3 offers no character; its energy cost was charged (one unit credited at once).
  for (int i = 1; i < 10; ++i) EXPECT_EQ(store->GetInt("CharacterAvailableForSale_" + std::to_string(i), -1), 0) << i;
  EXPECT_EQ(store->GetInt("Energy", -1), 200 - 5 + 1);
  EXPECT_GT(store->GetFloat("CumulativeWinTime", 0), 1.0f);
  store.reset();
}

// Level 1 chosen and played without a pointer. From the main menu the keys (or the gamepad)
// open a sub-menu, come back from it and press START: from a sub-menu the same START presses
// would reach nothing, so the round starts only if the way back worked. Then the trainee falls
// to a few slashes forward (swipes down) from the Down key, S held, flicks of the right stick or
// the D-pad, and the result panel's CLAIM is focused and pressed.
TEST(ProgramRound, LevelOneIsReachedWonAndClaimedByKeysAloneAndByGamepadAlone) {
  // Main menu: Tab, Tab is LEVELS, Enter opens it, Backspace comes back, Down focuses START.
  const std::string keyMenu = "20 key Tab\n22 key Tab\n24 key Enter\n30 key Backspace\n34 key Down\n36 key Enter\n";
  // D-pad down focuses START, right goes to SETTINGS, A opens it, B comes back.
  const std::string padMenu = "20 key PadDown\n22 key PadRight\n24 key PadA\n30 key PadB\n34 key PadDown\n36 key PadA\n";
  // One slash a hundred frames from frame 70 to 570: `press` and `release` the lines of one,
  // `%d` its frame.
  auto slashes = [](const char* press, const char* release, int hold) {
    std::string out;
    char line[96];
    for (int f = 70; f <= 570; f += 100) {
      std::snprintf(line, sizeof line, press, f);
      out += line;
      if (release) std::snprintf(line, sizeof line, release, f + hold), out += line;
    }
    return out;
  };
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"keyboard", keyMenu + slashes("%d key Down\n", nullptr, 0) + "980 key Tab\n982 key Enter\n"},
      {"keyboard, held", keyMenu + slashes("%d keydown S\n", "%d keyup S\n", 6) + "980 key Tab\n982 key Enter\n"},
      {"gamepad stick", padMenu + slashes("%d stick 0.02 -0.9\n", "%d stick 0 0\n", 10) + "980 key PadDown\n982 key PadA\n"},
      {"gamepad d-pad", padMenu + slashes("%d keydown PadDown\n", "%d keyup PadDown\n", 3) + "980 key PadUp\n982 key PadA\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir("pad");
    const fs::path& d = dir.Path();
    std::ofstream(d / "in.txt") << c.script;
    RunResult r = Frostblade("--headless --seed 5 --level 0 --frames 1060 --data-dir " + d.string() + " --input " +
                             (d / "in.txt").string());
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<std::string> names;
    for (const json& j : AnalyticsLines(d)) names.push_back(j["event"]);
    EXPECT_EQ(names, (std::vector<std::string>{"game_start", "level_start", "level_complete", "main_menu"}));
    auto store = OpenStore(d);
    ASSERT_NE(store, nullptr);
    EXPECT_GT(store->GetInt("Gold", -1), 0);
    EXPECT_EQ(store->GetInt("MaxAvailableLevel", -1), 1);
  }
}

// Ctrl+Q and the main menu's QUIT end the program as closing the window does: the app-quit
// hooks save everything (the save's clock stamp among it) and the exit is clean.
TEST(ProgramRound, CtrlQAndTheQuitButtonQuitAndSave) {
  const struct {
    const char* name;
    const char* script;
  } cases[] = {{"Ctrl+Q", "20 key Quit\n"},
               // Tab goes START, LEVELS, HEROES, SETTINGS, STATS, QUIT.
               {"QUIT by keys", "20 key Tab\n21 key Tab\n22 key Tab\n23 key Tab\n24 key Tab\n25 key Tab\n26 key Enter\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir("quit");
    const fs::path& d = dir.Path();
    std::ofstream(d / "in.txt") << c.script;
    // No frame limit: only the quit ends the run (the time limit's 124 fails it).
    RunResult r = RunCommand("timeout 120 " FB_BINARY_DIR "/src/program/frostblade --headless --data-dir " + d.string() +
                             " --input " + (d / "in.txt").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto store = OpenStore(d);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->HasKey("LastSaveTime"));
    EXPECT_TRUE(store->HasKey("Energy"));
  }
}

}  // namespace
}  // namespace fb::test
