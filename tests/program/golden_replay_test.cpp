// Recorded rounds played headless by the program, compared with what they stored and reported
// when they were recorded: every stored value (the save clock aside) and every analytics event
// with its fields (the wall-clock time aside). A change that should leave the game's behaviour
// alone (a refactor, an optimisation) must leave these alone too.
//
// A change that is meant to alter play (tuning, level data) rewrites the expectations with
//   FB_UPDATE_GOLDEN=1 ctest -R GoldenReplay
// and says why in its commit message.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "support/program_runner.h"

namespace fb::test {
namespace {

using nlohmann::json;

struct Round {
  const char* name;  // tests/program/golden/<name>.txt is the input, <name>.json the expectation
  const char* options;
  int frames;
};

const Round ROUNDS[] = {
    {"level1_win", "--level 0 --start --seed 5", 1000},
    {"level3_loss", "--level 2 --start --seed 7", 2200},
    {"level5_fight", "--level 4 --start --seed 3", 4000},
    {"idle_round", "--idle --start --seed 4", 3400},
    {"arena_round", "--arena --start --seed 6", 5200},
};

void PrintTo(const Round& r, std::ostream* os) { *os << r.name; }

// Every row of the settings table but the save clock, by key.
json StoreRows(const fs::path& db) {
  json rows = json::object();
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    ADD_FAILURE() << "cannot open " << db;
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "SELECT key, value FROM settings WHERE key <> 'LastSaveTime' ORDER BY key", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER: rows[key] = sqlite3_column_int64(st, 1); break;
      case SQLITE_FLOAT: rows[key] = sqlite3_column_double(st, 1); break;
      default: rows[key] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1)); break;
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return rows;
}

// The analytics log without its wall-clock stamps.
json Events(const fs::path& log) {
  json out = json::array();
  std::istringstream in(Slurp(log));
  std::string line;
  while (std::getline(in, line)) {
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) {
      ADD_FAILURE() << "not JSON: " << line;
      continue;
    }
    j.erase("t");
    out.push_back(j);
  }
  return out;
}

// Floats are stored as 32-bit values; a different build may print their last digit apart.
bool SameValue(const json& a, const json& b) {
  if (a.is_number_float() || b.is_number_float()) {
    if (!a.is_number() || !b.is_number()) return false;
    const double x = a.get<double>(), y = b.get<double>();
    return std::fabs(x - y) <= 1e-5 * std::max(1.0, std::fabs(y));
  }
  return a == b;
}

class GoldenReplay : public ::testing::TestWithParam<Round> {};

TEST_P(GoldenReplay, StoresAndReportsWhatItDidWhenRecorded) {
  const Round& r = GetParam();
  const fs::path golden = fs::path(FB_SOURCE_DIR) / "tests/program/golden";
  const TempDir dir(std::string("golden-") + r.name);
  const fs::path& d = dir.Path();
  const RunResult run = Frostblade(std::string("--headless ") + r.options + " --frames " + std::to_string(r.frames) +
                                   " --data-dir " + d.string() + " --input " + (golden / (std::string(r.name) + ".txt")).string());
  ASSERT_EQ(run.code, 0) << run.output;
  const json got = {{"store", StoreRows(d / "settings.db")}, {"events", Events(d / "analytics.jsonl")}};

  const fs::path expectedFile = golden / (std::string(r.name) + ".json");
  if (const char* update = std::getenv("FB_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(expectedFile) << got.dump(2) << "\n";
    GTEST_SKIP() << "rewrote " << expectedFile;
  }
  const json want = json::parse(Slurp(expectedFile), nullptr, false);
  ASSERT_TRUE(want.is_object()) << expectedFile << " is missing or not JSON; FB_UPDATE_GOLDEN=1 writes it";

  EXPECT_EQ(got["events"], want["events"]) << "events now:\n" << got["events"].dump(1);
  for (const auto& [key, value] : want["store"].items()) {
    ASSERT_TRUE(got["store"].contains(key)) << key << " is no longer stored";
    // The reload after a claim credits the whole seconds of the wall clock since its Save:
    // 0, or 1 when a second turned in between. That one second is the save clock's too.
    if (key == "EnergyTimer" && got["store"][key].is_number() && value.is_number()) {
      const double d = got["store"][key].get<double>() - value.get<double>();
      EXPECT_TRUE(std::fabs(d) < 1e-3 || std::fabs(d + 1.0) < 1e-3) << key << ": " << got["store"][key] << ", recorded " << value;
      continue;
    }
    EXPECT_TRUE(SameValue(got["store"][key], value)) << key << ": " << got["store"][key] << ", recorded " << value;
  }
  for (const auto& [key, value] : got["store"].items())
    EXPECT_TRUE(want["store"].contains(key)) << key << " = " << value << " is stored but was not recorded";
}

INSTANTIATE_TEST_SUITE_P(RecordedRounds, GoldenReplay, ::testing::ValuesIn(ROUNDS),
                         [](const ::testing::TestParamInfo<Round>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fb::test
