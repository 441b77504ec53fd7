// Portable save files: the text written for a store's values, read back to the same values and
// the same text, and every fault of a file to import reported with its key and what was
// expected. The program's export and import are in tests/program/portable_save_test.cpp.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "world/level_data.h"
#include "setup/save_file.h"

namespace fb::test {
namespace {

constexpr int LEVELS = 5;

std::string File(const std::string& values) {
  return R"({"format": "frostblade-save", "version": 1, "values": {)" + values + "}}";
}

// Every key a save must hold, at what the game reads for it when absent, with `changed` over
// them; in key order, as the store lists them.
std::vector<StoredValue> WholeSave(const std::vector<StoredValue>& changed) {
  std::map<std::string, StoredValue> all;
  for (const SaveKey& k : SaveFileKeys(LEVELS))
    if (k.absentMeans) all[k.key] = {k.key, *k.absentMeans};
  for (const StoredValue& v : changed) all[v.key] = v;
  std::vector<StoredValue> out;
  for (auto& [key, v] : all) out.push_back(v);
  return out;
}

TEST(SaveFile, ValuesOfEveryTypeReadBackAsWrittenAndWriteTheSameText) {
  const std::vector<StoredValue> values = WholeSave({
      {"CumulativeWinTime", FLT_MAX},
      {"EnergyTimer", 294.18475f},
      {"FB_Best_Level_4_Time", 12.3f},
      {"FB_Stats_Kills", INT_MAX},
      {"Gold", INT_MIN},
      {"LastSaveTime", std::string("1700000000")},
      {"SlomoEnabled", 0.1f},
  });
  const std::string text = SaveFileText(values);
  EXPECT_NE(text.find(R"("SlomoEnabled": {"float": 0.1})"), std::string::npos) << "the float's own shortest text:\n" << text;
  std::vector<StoredValue> read;
  std::string error;
  ASSERT_TRUE(ReadSaveFile(text, "save.json", LEVELS, &read, &error)) << error;
  EXPECT_EQ(read, values);
  EXPECT_EQ(SaveFileText(read), text);
  // The keys whose absence is a state of its own (no best yet, no window place) may be left out.
  ASSERT_TRUE(ReadSaveFile(SaveFileText(WholeSave({})), "save.json", LEVELS, &read, &error)) << error;
  EXPECT_EQ(read, WholeSave({}));
}

TEST(SaveFile, AFaultyFileNamesTheKeyAndWhatWasExpected) {
  const std::pair<std::string, std::string> cases[] = {
      {"{\n  \"format\": ", "save.json: not valid JSON: line 2"},
      {"[1, 2]", "save.json: expected a JSON object"},
      {R"({"format": "other", "version": 1, "values": {}})", R"(save.json: "format": expected "frostblade-save")"},
      {R"({"format": "frostblade-save", "version": 2, "values": {}})",
       R"(save.json: "version": expected 1, the save format this game reads (found 2))"},
      {R"({"format": "frostblade-save", "version": 1})", R"(save.json: "values": expected an object)"},
      {R"({"format": "frostblade-save", "version": 1, "values": {}, "extra": 0})", "save.json: 'extra': expected only"},
      {File(R"("Gems": {"int": 1})"), "save.json: key 'Gems': expected a key this game stores"},
      {File(R"("FB_Best_Level_5_Time": {"float": 3})"), "key 'FB_Best_Level_5_Time': expected a key this game stores"},
      {File("\"\\u001b[2J\": {\"int\": 1}"), "key '\\x1b[2J': expected a key"},
      {File(R"("Gold": 5)"), "key 'Gold': expected an integer from -2147483648 to 2147483647, as {\"int\": ...}"},
      {File(R"("Gold": {"float": 5})"), "key 'Gold': expected an integer"},
      {File(R"("Gold": {"int": 2147483648})"), "key 'Gold': expected an integer"},
      {File(R"("Gold": {"int": 1, "float": 1})"), "key 'Gold': expected an integer"},
      {File(R"("SlomoEnabled": {"float": 1.5})"), "key 'SlomoEnabled': expected a number from 0 to 1"},
      {File(R"("CumulativeWinTime": {"float": 1e39})"), "key 'CumulativeWinTime': expected a number from 0"},
      {File(R"("CurrentLevel": {"int": 5})"), "key 'CurrentLevel': expected an integer from 0 to 4 (a level index)"},
      {File(R"("SwiperArrowEnabled": {"int": 2})"), "key 'SwiperArrowEnabled': expected an integer from 0 to 1 (a flag)"},
      {File(R"("CharacterSold_0": {"int": 0})"),
       "key 'CharacterSold_0': expected the integer 1 (character 0 is always owned)"},
      {File(R"("FB_Stats_Kills": {"int": -1})"), "key 'FB_Stats_Kills': expected an integer from 0"},
      {File(R"("FB_TextSize": {"int": 110})"), "key 'FB_TextSize': expected one of 100, 125, 150"},
      {File(R"("LastSaveTime": {"text": "yesterday"})"), "key 'LastSaveTime': expected a text of decimal digits"},
      {File(R"("Gold": {"int": 3}, "Energy": {"int": 201})"), "key 'Energy': expected an integer from -2147483648 to 200"},
      {File(R"("Gold": {"int": 3}, "Gold": {"int": 900})"), "key 'Gold': expected once, found twice"},
      {File(R"("Gold": {"int": 3, "int": 4})"), "key 'int': expected once, found twice"},
      // A partial file would reset what it leaves out: the first key missing is named.
      {File(R"("Gold": {"int": 3})"), "key 'AudioVolume': missing; a save holds every key the game stores"},
      {SaveFileText({}), "key 'AudioVolume': missing"},
  };
  for (const auto& [text, expected] : cases) {
    std::vector<StoredValue> read;
    std::string error;
    EXPECT_FALSE(ReadSaveFile(text, "save.json", LEVELS, &read, &error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << text << "\ngave: " << error;
  }
}

// Every key the recorded rounds stored (tests/program/golden) is one a save file may hold: a key
// the game comes to store without a place in the save file's table would fail this.
TEST(SaveFile, EveryKeyTheRecordedRoundsStoredIsAKeyOfTheFile) {
  LevelCatalog catalog;
  std::string error;
  ASSERT_TRUE(LoadLevelCatalog(DefaultLevelsDir(), &catalog, &error)) << error;
  std::set<std::string> known;
  for (const SaveKey& k : SaveFileKeys(static_cast<int>(catalog.levels.size()))) known.insert(k.key);
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(FB_SOURCE_DIR) + "/tests/program/golden")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json golden = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(golden.is_object()) << entry.path();
    for (const auto& [key, value] : golden["store"].items()) {
      EXPECT_TRUE(known.count(key)) << key << " (stored by " << entry.path().filename() << ")";
      ++seen;
    }
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace fb::test
