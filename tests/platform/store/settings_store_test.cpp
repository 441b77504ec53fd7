// Values, types and on-disk shape of the settings store.
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/core/log.h"
#include "platform/store/store_test_dir.h"

namespace fb {
namespace {

using test::RawQuery;
using test::StoreTestDir;

// Checks that a value comes back from the settings store with the type it was written as, and that
// the file has the expected schema, journal mode and contents. Values go in through the setters
// or, where no setter can make them, through RawQuery; they are read back through the getters, a
// second connection or a reopened store. Before a directory is opened again, the first store is
// closed by leaving its scope, so what the second one finds came from the file.
constexpr int DEF_INT = -7;
// The defaults differ from each other and from the values stored in the tables below, so a
// returned default cannot be mistaken for a stored or converted value.
constexpr float DEF_FLOAT = -7.5f;
const std::string DEF_STRING = "def";

// Uses EXPECT because gtest's ASSERT macros need a function that returns void; callers therefore
// assert on the pointer before using it. A successful open must also leave error empty.
std::unique_ptr<SettingsStore> OpenOrFail(const StoreTestDir& dir) {
  std::string error;
  auto store = SettingsStore::Open(dir.Path(), &error);
  EXPECT_NE(store, nullptr) << error;
  EXPECT_EQ(error, "");
  return store;
}

// One write and what all three getters must then return. A getter whose type does not match the
// stored one gives its default and converts nothing, so the text "42" reads as -7, -7.5 and "42".
struct TypeCase {
  const char* name;
  std::function<void(SettingsStore&)> write;  // empty: the key is never written
  const char* sqlType;                        // typeof(value) on disk; nullptr when absent
  int wantInt;
  float wantFloat;
  std::string wantString;
};

const TypeCase TYPE_CASES[] = {
    {"absent", {}, nullptr, DEF_INT, DEF_FLOAT, DEF_STRING},
    {"int", [](SettingsStore& s) { s.SetInt("k", 42); }, "integer", 42, DEF_FLOAT, DEF_STRING},
    {"int min", [](SettingsStore& s) { s.SetInt("k", INT_MIN); }, "integer", INT_MIN, DEF_FLOAT,
     DEF_STRING},
    {"int max", [](SettingsStore& s) { s.SetInt("k", INT_MAX); }, "integer", INT_MAX, DEF_FLOAT,
     DEF_STRING},
    {"int zero", [](SettingsStore& s) { s.SetInt("k", 0); }, "integer", 0, DEF_FLOAT, DEF_STRING},
    {"float", [](SettingsStore& s) { s.SetFloat("k", 0.1f); }, "real", DEF_INT, 0.1f, DEF_STRING},
    // A float with an integral value must stay a float, not turn into an int.
    {"integral float", [](SettingsStore& s) { s.SetFloat("k", 3.0f); }, "real", DEF_INT, 3.0f,
     DEF_STRING},
    {"numeric text", [](SettingsStore& s) { s.SetString("k", "42"); }, "text", DEF_INT, DEF_FLOAT,
     "42"},
    {"empty text", [](SettingsStore& s) { s.SetString("k", ""); }, "text", DEF_INT, DEF_FLOAT, ""},
    {"text with NUL", [](SettingsStore& s) { s.SetString("k", std::string("a\0b", 3)); }, "text",
     DEF_INT, DEF_FLOAT, std::string("a\0b", 3)},
    {"utf-8 text", [](SettingsStore& s) { s.SetString("k", "снег ❄"); }, "text", DEF_INT,
     DEF_FLOAT, "снег ❄"},
    {"int replaced by text",
     [](SettingsStore& s) {
       s.SetInt("k", 5);
       s.SetString("k", "x");
     },
     "text", DEF_INT, DEF_FLOAT, "x"},
    {"text replaced by float",
     [](SettingsStore& s) {
       s.SetString("k", "x");
       s.SetFloat("k", 2.5f);
     },
     "real", DEF_INT, 2.5f, DEF_STRING},
    {"float replaced by int",
     [](SettingsStore& s) {
       s.SetFloat("k", 2.5f);
       s.SetInt("k", 9);
     },
     "integer", 9, DEF_FLOAT, DEF_STRING},
};

void ExpectGets(const SettingsStore& store, const TypeCase& c, const char* where) {
  SCOPED_TRACE(std::string(c.name) + " (" + where + ")");
  // A null sqlType stands for an absent key, so it decides the answer of HasKey too.
  EXPECT_EQ(store.HasKey("k"), c.sqlType != nullptr);
  EXPECT_EQ(store.GetInt("k", DEF_INT), c.wantInt);
  EXPECT_EQ(store.GetFloat("k", DEF_FLOAT), c.wantFloat);
  EXPECT_EQ(store.GetString("k", DEF_STRING), c.wantString);
}

TEST(SettingsStoreTest, GettersFollowTheStoredTypeInMemoryOnDiskAndAfterReopen) {
  for (const TypeCase& c : TYPE_CASES) {
    auto memory = SettingsStore::OpenInMemory();
    // Calling an empty std::function throws, so the absent case skips the write.
    if (c.write) c.write(*memory);
    ExpectGets(*memory, c, "memory");

    StoreTestDir dir;
    {
      auto store = OpenOrFail(dir);
      ASSERT_NE(store, nullptr);
      if (c.write) c.write(*store);
      ExpectGets(*store, c, "file");
      // Read while the store is still open: the setter has committed already, so a second
      // connection sees the row. An absent key matches no row, hence an empty list and not "NULL".
      const auto types = RawQuery(dir.Db(), "SELECT typeof(value) FROM settings WHERE key='k'");
      if (c.sqlType) {
        EXPECT_EQ(types, std::vector<std::string>{c.sqlType}) << c.name;
      } else {
        EXPECT_TRUE(types.empty()) << c.name;
      }
    }
    auto reopened = OpenOrFail(dir);
    ASSERT_NE(reopened, nullptr);
    ExpectGets(*reopened, c, "reopened");
  }
}

TEST(SettingsStoreTest, FloatsRoundTripBitExactThroughTheFile) {
  // A float widens to SQLite's 8-byte REAL without loss, so narrowing must restore it: 0.1f is
  // kept as about 0.100000001490116 and comes back as the same 32 bits.
  const float values[] = {0.1f,
                          1.0f / 3.0f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          FLT_MIN,
                          FLT_MAX,
                          -FLT_MAX,
                          16777216.0f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  StoreTestDir dir;
  {
    auto store = OpenOrFail(dir);
    ASSERT_NE(store, nullptr);
    for (size_t i = 0; i < std::size(values); ++i) store->SetFloat("f" + std::to_string(i), values[i]);
  }
  auto store = OpenOrFail(dir);
  ASSERT_NE(store, nullptr);
  for (size_t i = 0; i < std::size(values); ++i) {
    const float got = store->GetFloat("f" + std::to_string(i), 99.0f);
    // Bits are compared because -0.0f == 0.0f holds, and a lost sign would go unseen.
    EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(values[i]))
        << "value " << values[i] << " came back as " << got;
  }
}

TEST(SettingsStoreTest, NanIsRefusedAndKeepsThePreviousValue) {
  auto store = SettingsStore::OpenInMemory();
  store->SetFloat("k", 1.5f);
  ScopedLogCapture log;
  // SQLite turns a bound NaN into NULL, so letting it through would replace 1.5 with a row that
  // has no float to read.
  store->SetFloat("k", std::nanf(""));
  EXPECT_EQ(store->GetFloat("k", DEF_FLOAT), 1.5f);
  EXPECT_TRUE(log.Contains("NaN")) << "the refusal must be logged";
}

TEST(SettingsStoreTest, HasDeleteAndDeleteAllPersist) {
  StoreTestDir dir;
  {
    auto store = OpenOrFail(dir);
    ASSERT_NE(store, nullptr);
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    store->DeleteKey("a");
    store->DeleteKey("never-written");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", DEF_INT), DEF_INT);
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));
  }
  {
    auto store = OpenOrFail(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetFloat("b"), 2.0f);
    EXPECT_EQ(store->GetString("c"), "3");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    // Written after DeleteAll to show that the table itself survives and takes new rows.
    store->SetInt("after", 4);
  }
  auto store = OpenOrFail(dir);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("after"), 4);
}

// Values another tool wrote into the file that no setter can produce: an integer beyond the
// range reads as its nearest end (a counter stops there, and the next save must not write a
// default over it); what has no integer or float to become reads as the default.
TEST(SettingsStoreTest, ForeignValuesInTheFileReadSafely) {
  constexpr int MAX = std::numeric_limits<int>::max(), MIN = std::numeric_limits<int>::min();
  constexpr float INF = std::numeric_limits<float>::infinity();
  struct Case {
    const char* literal;
    int wantInt;
    float wantFloat;
    std::string wantString;
  };
  // Integers clamp and do not read as floats: 2147483648 is INT_MAX + 1 and gives INT_MAX and the
  // float default. A real clamps when it lies outside the int range, so 1e300 gives INT_MAX while
  // 0.1 gives the int default. For the float getter, 1e300 is finite yet beyond FLT_MAX and falls
  // to the default, whereas SQLite reads 9e999 as infinity, which a float can hold.
  const Case cases[] = {
      {"2147483648", MAX, DEF_FLOAT, DEF_STRING},
      {"1099511627776", MAX, DEF_FLOAT, DEF_STRING},  // 2^40: wider than 32 bits
      {"9223372036854775807", MAX, DEF_FLOAT, DEF_STRING},
      {"-9223372036854775808", MIN, DEF_FLOAT, DEF_STRING},
      {"-2147483649", MIN, DEF_FLOAT, DEF_STRING},
      {"1e300", MAX, DEF_FLOAT, DEF_STRING},  // beyond the float range too
      {"9e999", MAX, INF, DEF_STRING},
      {"-9e999", MIN, -INF, DEF_STRING},
      {"0.1", DEF_INT, 0.1f, DEF_STRING},  // a double rounds to the nearest float
      {"x'00ff'", DEF_INT, DEF_FLOAT, DEF_STRING},
      {"'12'", DEF_INT, DEF_FLOAT, "12"},
      {"NULL", DEF_INT, DEF_FLOAT, DEF_STRING},
  };
  StoreTestDir dir;
  auto store = OpenOrFail(dir);
  ASSERT_NE(store, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    // The row is replaced behind the open store's back, so the getters must not answer with a
    // value remembered from the previous case.
    RawQuery(dir.Db(), std::string("INSERT OR REPLACE INTO settings VALUES('k', ") + c.literal + ")");
    // A row exists in every case, even for NULL: having a key does not mean that a getter can read
    // it.
    EXPECT_TRUE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", DEF_INT), c.wantInt);
    EXPECT_EQ(store->GetFloat("k", DEF_FLOAT), c.wantFloat);
    EXPECT_EQ(store->GetString("k", DEF_STRING), c.wantString);
  }
  // A text where an integer belongs is logged once, however often it is read.
  RawQuery(dir.Db(), "INSERT OR REPLACE INTO settings VALUES('Gold', 'lots')");
  // Starts after the loop above so that messages about k stay out of the count; the three reads of
  // Gold must add one line between them.
  ScopedLogCapture log;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(store->GetInt("Gold", 7), 7);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("'Gold'"), std::string::npos) << log.Lines()[0];
}

TEST(SettingsStoreTest, FileHasTheStrictSchemaAndWalJournal) {
  StoreTestDir dir;
  auto store = OpenOrFail(dir);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Path(), dir.Db());
  // The whole schema is compared, so an extra index, trigger or table would fail here as well.
  EXPECT_EQ(RawQuery(dir.Db(), "SELECT type, name, sql FROM sqlite_master"),
            std::vector<std::string>{
                "table|settings|CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value ANY) "
                "STRICT, WITHOUT ROWID"});
  // cid|name|type|notnull|default|pk|hidden
  EXPECT_EQ(RawQuery(dir.Db(), "PRAGMA table_xinfo(settings)"),
            (std::vector<std::string>{"0|key|TEXT|1|NULL|1|0", "1|value|ANY|0|NULL|0|0"}));
  // schema|name|type|ncol|without rowid|strict
  EXPECT_EQ(RawQuery(dir.Db(), "PRAGMA table_list(settings)"),
            std::vector<std::string>{"main|settings|table|2|1|1"});
  // WAL mode is recorded in the database file, which is why a new connection reports it.
  EXPECT_EQ(RawQuery(dir.Db(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_TRUE(SettingsStore::OpenInMemory()->Path().empty());
}

// After Save the main file alone holds everything: nothing is left only in the WAL.
TEST(SettingsStoreTest, SaveMovesEverythingIntoTheMainFile) {
  StoreTestDir dir;
  StoreTestDir copyDir;
  auto store = OpenOrFail(dir);
  ASSERT_NE(store, nullptr);
  store->SetInt("i", 7);
  store->SetString("s", "saved");
  ScopedLogCapture log;
  store->Save();
  EXPECT_TRUE(log.Lines().empty());
  // Only the main file is copied, without its -wal companion, and the store stays open: closing it
  // could move the rows across and hide a Save that did nothing.
  std::filesystem::copy_file(dir.Db(), copyDir.Db());
  EXPECT_EQ(RawQuery(copyDir.Db(), "SELECT key, value FROM settings ORDER BY key"),
            (std::vector<std::string>{"i|7", "s|saved"}));
  // Saving an in-memory store is a harmless no-op.
  SettingsStore::OpenInMemory()->Save();
}

// The time a sync takes is counted when it happens: at once, or when a group's commit ends.
TEST(SettingsStoreTest, SyncTimeCountsEverySyncWhenItHappens) {
  StoreTestDir dir;
  auto store = OpenOrFail(dir);
  ASSERT_NE(store, nullptr);
  store->SetInt("i", 1);
  store->Save();
  EXPECT_EQ(store->SyncTimeSpent().count, 1);
  {
    SettingsStore::Transaction group(*store);
    store->SetInt("i", 2);
    store->Save();
    // A Save inside a group waits for the commit, so the count stays at 1 here and becomes 2 once
    // the group's scope ends.
    EXPECT_EQ(store->SyncTimeSpent().count, 1);
  }
  const SettingsStore::SyncTime spent = store->SyncTimeSpent();
  EXPECT_EQ(spent.count, 2);
  EXPECT_GT(spent.wallMs, 0.0);
  EXPECT_GE(spent.cpuMs, 0.0);

  auto memory = SettingsStore::OpenInMemory();
  memory->Save();
  // An in-memory store has no file to sync, so its Save adds nothing.
  EXPECT_EQ(memory->SyncTimeSpent().count, 0);
}

}  // namespace
}  // namespace fb
