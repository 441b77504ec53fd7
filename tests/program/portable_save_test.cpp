// The program's portable saves and replay checks as a player runs them: a save exported,
// imported elsewhere and exported again is the same file; a bad save file changes nothing;
// a recorded round verifies, and a recording that is not what it claims is refused or shown
// to differ. What the save file's checks say is in tests/world/save_file_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include <nlohmann/json.hpp>

#include "support/program_runner.h"

namespace fb::test {
namespace {

const std::string GOLDEN = std::string(FB_SOURCE_DIR) + "/tests/program/golden/";

// What the recorded level 1 win stored: its gold and its best time's text ("3.9").
struct FirstLevelWin {
  std::string gold, bestTime;
};
FirstLevelWin RecordedFirstLevelWin() {
  std::ifstream in(GOLDEN + "level1_win.json");
  const nlohmann::json golden = nlohmann::json::parse(in, nullptr, false);
  if (golden.is_discarded()) return {};
  const nlohmann::json& store = golden["store"];
  const long tenths = std::lround(store.value("FB_Best_Level_0_Time", 0.0) * 10);
  return {std::to_string(store.value("Gold", 0)), std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)};
}

// Level 1 won and claimed, headless, recorded with --record into `recording`.
void PlayTheFirstLevel(const fs::path& dataDir, const fs::path& recording) {
  RunResult r = Frostblade("--headless --level 0 --start --seed 5 --frames 1000 --data-dir " + dataDir.string() +
                           " --input " + GOLDEN + "level1_win.txt --record " + recording.string());
  ASSERT_EQ(r.code, 0) << r.output;
}

// The files of a data folder, but for the lock any run holds on it.
std::vector<fs::path> Listing(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "frostblade.lock") out.push_back(e.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(PortableSave, ExportImportIntoAnEmptyDirectoryAndExportAgainGiveTheSameFile) {
  const TempDir dir("save-trip");
  const fs::path& d = dir.Path();
  PlayTheFirstLevel(d / "played", d / "rec.txt");

  RunResult out = Frostblade("--export-save " + (d / "first.json").string() + " --data-dir " + (d / "played").string());
  ASSERT_EQ(out.code, 0) << out.output;
  const std::string first = Slurp(d / "first.json");
  EXPECT_NE(first.find("\"Gold\": {\"int\": " + RecordedFirstLevelWin().gold + "}"), std::string::npos) << first;
  EXPECT_NE(first.find(R"("FB_Level_0_Wins": {"int": 1})"), std::string::npos) << "our own keys travel too";

  RunResult in = Frostblade("--import-save " + (d / "first.json").string() + " --data-dir " + (d / "fresh").string());
  ASSERT_EQ(in.code, 0) << in.output;
  EXPECT_EQ(Listing(d / "fresh"), std::vector<fs::path>{"settings.db"}) << "no store before: nothing kept aside";
  RunResult again = Frostblade("--export-save " + (d / "second.json").string() + " --data-dir " + (d / "fresh").string());
  ASSERT_EQ(again.code, 0) << again.output;
  EXPECT_EQ(Slurp(d / "second.json"), first);

  // Importing over a store keeps that store aside, whole.
  RunResult over = Frostblade("--import-save " + (d / "first.json").string() + " --data-dir " + (d / "played").string());
  ASSERT_EQ(over.code, 0) << over.output;
  std::smatch kept;
  const std::string said = over.output;
  ASSERT_TRUE(std::regex_search(said, kept, std::regex("kept as (\\S*settings\\.db\\.before-import-[0-9]+)"))) << said;
  EXPECT_TRUE(fs::exists(kept[1].str()));
  fs::create_directories(d / "aside");
  fs::copy_file(kept[1].str(), d / "aside" / "settings.db");
  RunResult aside = Frostblade("--export-save " + (d / "aside.json").string() + " --data-dir " + (d / "aside").string());
  ASSERT_EQ(aside.code, 0) << aside.output;
  EXPECT_EQ(Slurp(d / "aside.json"), first);
}

TEST(PortableSave, ABadFileExitsTwoNamingTheFaultAndLeavesTheStoreAlone) {
  const TempDir dir("save-bad");
  const fs::path& d = dir.Path();
  PlayTheFirstLevel(d / "played", d / "rec.txt");
  ASSERT_EQ(Frostblade("--export-save " + (d / "before.json").string() + " --data-dir " + (d / "played").string()).code, 0);
  const std::string before = Slurp(d / "before.json");
  auto edited = [&](const std::string& from, const std::string& to) {
    std::string text = before;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const struct {
    const char* name;
    std::string text;  // empty: no such file
    std::string said;
  } cases[] = {
      {"not JSON", before.substr(0, before.size() / 2), "not valid JSON: line"},
      {"another format version", edited("\"version\": 1", "\"version\": 7"), "\"version\": expected 1"},
      {"a key the game does not store", edited("\"Gold\"", "\"Gems\""), "key 'Gems': expected a key this game stores"},
      {"a value of the wrong type", edited("\"Gold\": {\"int\": ", "\"Gold\": {\"float\": "),
       "key 'Gold': expected an integer"},
      {"character 0 not owned", edited(R"("CharacterSold_0": {"int": 1})", R"("CharacterSold_0": {"int": 0})"),
       "key 'CharacterSold_0': expected the integer 1 (character 0 is always owned)"},
      {"no such file", "", "cannot be read (no such file or directory)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = d / "import.json";
    fs::remove(file);
    if (!c.text.empty()) std::ofstream(file, std::ios::binary) << c.text;
    RunResult r = Frostblade("--import-save " + file.string() + " --data-dir " + (d / "played").string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("nothing was imported"), std::string::npos) << r.output;
    EXPECT_EQ(Listing(d / "played"), (std::vector<fs::path>{"analytics.jsonl", "settings.db"})) << "nothing kept aside";
    ASSERT_EQ(Frostblade("--export-save " + (d / "after.json").string() + " --data-dir " + (d / "played").string()).code, 0);
    EXPECT_EQ(Slurp(d / "after.json"), before);
  }
  // An export that cannot be written says so; the store is not opened for it.
  RunResult r = Frostblade("--export-save " + (d / "no" / "such" / "dir.json").string() + " --data-dir " +
                           (d / "untouched").string());
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("cannot be written"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(d / "untouched" / "settings.db"));
}

TEST(ReplayVerification, ARecordedRoundVerifiesAndAnAlteredOneIsRefusedOrShownToDiffer) {
  const TempDir dir("verify");
  const fs::path& d = dir.Path();
  PlayTheFirstLevel(d / "played", d / "rec.txt");
  const std::string recording = Slurp(d / "rec.txt");
  const FirstLevelWin won = RecordedFirstLevelWin();
  ASSERT_FALSE(won.gold.empty());
  auto edited = [&](const std::string& from, const std::string& to) {
    std::string text = recording;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  std::string withoutEnd;
  {
    std::istringstream in(recording);
    for (std::string line; std::getline(in, line);)
      if (line.find(" end ") == std::string::npos) withoutEnd += line + "\n";
  }
  const struct {
    const char* name;
    std::string text;
    int code;
    std::vector<std::string> said;
  } cases[] = {
      {"as recorded", recording, 0,
       {"outcome win", "gold " + won.gold, "best_time " + won.bestTime, "previous_best_time none",
        "the replay matches the recording"}},
      {"a gold the round never paid", edited(" end gold " + won.gold, " end gold 100000"), 1,
       {"the replay differs from the recording: gold " + won.gold + " (recorded 100000)"}},
      {"an outcome it never had", edited(" end outcome win", " end outcome fail"), 1, {"outcome win (recorded fail)"}},
      {"the input changed", edited(" down 270 600", " down 20 20"), 1, {"the replay differs from the recording"}},
      {"another version", edited("0 version ", "0 version 9"), 2, {"recorded by version 9", "not replayed"}},
      {"another commit", edited("0 commit ", "0 commit 0000deadbeef"), 2, {"recorded by commit 0000deadbeef", "not replayed"}},
      {"no commit named", edited("0 commit ", "# 0 commit "), 2, {"recorded by commit (none named)"}},
      {"no round ended", withoutEnd, 2, {"no round ended in this recording"}},
      // A copy stopped part-way through its last line: what that line says may be half of it.
      {"its last line cut", recording.substr(0, recording.size() - 2), 2, {"its last line is cut short"}},
      {"not a recording", "{\"format\": \"frostblade-save\"}\n", 2, {"expected a frame number"}},
      {"a script without a version", "0 seed 3\n5 down 10 10\n", 2, {"not a session recording"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = d / "replay.txt";
    std::ofstream(file, std::ios::binary) << c.text;
    // The player's data directory is given and must be left alone.
    RunResult r = Frostblade("--verify-replay " + file.string() + " --data-dir " + (d / "mine").string());
    EXPECT_EQ(r.code, c.code) << r.output;
    for (const std::string& s : c.said) EXPECT_NE(r.output.find(s), std::string::npos) << s << "\n" << r.output;
    EXPECT_FALSE(fs::exists(d / "mine"));
  }
}

// The result panel's SAVE REPLAY, pressed in a headless run: the replay it wrote verifies, and
// the press inside the replay saves nothing more.
TEST(ReplayVerification, AReplaySavedFromTheResultPanelVerifies) {
  const TempDir dir("saved-replay");
  const fs::path& d = dir.Path();
  // The level 1 win of the recorded rounds, then SAVE REPLAY (beside CLAIM) instead of CLAIM.
  std::string script;
  {
    std::ifstream golden(GOLDEN + "level1_win.txt");
    for (std::string line; std::getline(golden, line);)
      if (line.find(" 270 435") == std::string::npos) script += line + "\n";
  }
  std::ofstream(d / "in.txt") << script << "900 down 442 435\n902 up 442 435\n";
  RunResult r = Frostblade("--headless --level 0 --start --seed 5 --frames 1000 --data-dir " + (d / "played").string() +
                           " --input " + (d / "in.txt").string());
  ASSERT_EQ(r.code, 0) << r.output;
  ASSERT_NE(r.output.find("replay saved to"), std::string::npos) << r.output;
  std::vector<fs::path> saved;
  for (const auto& e : fs::directory_iterator(d / "played" / "replays")) saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_NE(saved[0].filename().string().find("-level1-win"), std::string::npos) << saved[0];

  RunResult v = Frostblade("--verify-replay " + saved[0].string());
  EXPECT_EQ(v.code, 0) << v.output;
  EXPECT_NE(v.output.find("the replay matches the recording"), std::string::npos) << v.output;
  EXPECT_EQ(v.output.find("replay saved to"), std::string::npos) << v.output;
}

}  // namespace
}  // namespace fb::test
