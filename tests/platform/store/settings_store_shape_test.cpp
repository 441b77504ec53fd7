// Files that are databases but not ours (a view where the table should be, a trigger on the
// table, another program's tables), and writes grouped into one transaction.
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_test_dir.h"
#include "support/fork_kill.h"
#include "support/full_disk_vfs.h"

namespace fb {
namespace {

namespace fs = std::filesystem;
using test::RawQuery;
using test::ReadBytes;
using test::StoreTestDir;

// Checks how the settings store treats a database file that lacks its expected shape, and how
// grouped writes behave. The shape tests build a file with Exec, open and close the store on it,
// then look at the directory: the file was either set aside byte for byte and replaced, or kept.
// The transaction tests judge a group by what was committed, through RawQuery's separate
// connection or by reopening the store. A log capture has to start before the step whose message
// is checked.
constexpr const char* OUR_TABLE =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID";

// Runs `sql` on a fresh connection to the store's file, as another program would.
void Exec(const StoreTestDir& dir, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.Db().c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// Counts databases, not files: the -wal and -shm companions SQLite keeps beside a database are
// left out, so one file set aside gives one entry.
std::vector<fs::path> CorruptCopies(const StoreTestDir& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    const std::string name = e.path().filename().string();
    if (name.rfind("settings.db.corrupt-", 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
      found.push_back(e.path());
  }
  return found;
}

// The cast matters where char is signed: a UTF-8 byte such as 0xD1 would be -47 there and pass as
// less than 0x20.
bool HasControlCharacter(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Opening must succeed on each of these files and leave a new, working database in place of the
// old one. Several rows differ from OUR_TABLE in a single property, such as the collation of key
// or the missing STRICT, so comparing table and column names alone would let them through.
TEST(SettingsStoreShape, AFileThatIsNotOursIsMovedAsideUntouched) {
  const struct {
    const char* what;
    std::string sql;
  } cases[] = {
      {"a view named settings", "CREATE TABLE t(key, value); CREATE VIEW settings AS SELECT key, value FROM t"},
      {"a view in other letters", "CREATE TABLE t(a); CREATE VIEW SETTINGS AS SELECT a AS key, a AS value FROM t"},
      {"a trigger on our table",
       std::string(OUR_TABLE) + "; CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END"},
      {"a unique index on our table", std::string(OUR_TABLE) + "; CREATE UNIQUE INDEX by_value ON settings(value)"},
      {"our columns without STRICT", "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value ANY) WITHOUT ROWID"},
      {"keys compared without case",
       "CREATE TABLE settings(key TEXT COLLATE NOCASE PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID"},
      {"a third column", "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value ANY, note TEXT) STRICT, WITHOUT ROWID"},
      {"another program's database", "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)"},
      {"schema text with control characters",
       "CREATE VIEW settings AS SELECT 'line\nbreak \x1b[31mred' AS key, 1 AS value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreTestDir dir;
    Exec(dir, c.sql);
    // Exec has closed its connection by now, so these bytes are the whole database as the other
    // program left it.
    const std::string before = ReadBytes(dir.Db());
    ScopedLogCapture log;
    std::string error;
    auto store = SettingsStore::Open(dir.Path(), &error);
    ASSERT_NE(store, nullptr) << error;
    store->SetInt("Gold", 5);
    EXPECT_EQ(store->GetInt("Gold"), 5);
    store.reset();

    const auto copies = CorruptCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadBytes(copies[0]) == before) << "the foreign file must not be written into";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("moved it to"), std::string::npos) << log.Lines()[0];
    // If schema text from the file is logged, the newline and escape byte of the last case must
    // not come through raw.
    EXPECT_FALSE(HasControlCharacter(log.Lines()[0])) << log.Lines()[0];
    EXPECT_EQ(RawQuery(dir.Db(), "SELECT sql FROM sqlite_schema"), std::vector<std::string>{OUR_TABLE});
  }
}

// Our table is recognised by its structure, however its CREATE statement was written.
TEST(SettingsStoreShape, AnEmptyDatabaseOrOneWithExtraTablesIsKept) {
  // The empty database gains the settings table, 0 + 1 = 1, while the others keep what they had:
  // the table plus notes, or plus by_value, stays at 2.
  const struct {
    const char* what;
    std::string sql;
    size_t objects;  // in the schema afterwards
  } cases[] = {
      {"an empty database", "PRAGMA user_version=3", 1},
      {"our table and another", std::string(OUR_TABLE) + "; CREATE TABLE notes(text); INSERT INTO settings VALUES('Gold', 9)", 2},
      {"our table in other letters",
       "create table Settings ( Key text not null primary key , VALUE any ) strict , without rowid;"
       "INSERT INTO settings VALUES('Gold', 9)", 1},
      {"our table with a plain index", std::string(OUR_TABLE) + "; CREATE INDEX by_value ON settings(value)", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreTestDir dir;
    Exec(dir, c.sql);
    ScopedLogCapture log;
    std::string error;
    auto store = SettingsStore::Open(dir.Path(), &error);
    ASSERT_NE(store, nullptr) << error;
    store.reset();
    EXPECT_TRUE(CorruptCopies(dir).empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(RawQuery(dir.Db(), "SELECT count(*) FROM sqlite_schema"), std::vector<std::string>{std::to_string(c.objects)});
  }
}

TEST(SettingsStoreTransaction, WritesReachTheFileTogetherWhenTheOutermostEnds) {
  StoreTestDir dir;
  auto store = SettingsStore::Open(dir.Path(), nullptr);
  ASSERT_NE(store, nullptr);
  store->SetInt("a", 1);
  {
    SettingsStore::Transaction outer(*store);
    store->SetInt("a", 2);
    {
      SettingsStore::Transaction inner(*store);
      store->SetString("b", "x");
      store->Save();  // waits for the commit
    }
    EXPECT_EQ(store->GetInt("a"), 2) << "the writer reads its own writes";
    // RawQuery has its own connection, so it still finds the committed a = 1 and no b, although
    // the inner group has ended.
    EXPECT_EQ(RawQuery(dir.Db(), "SELECT value FROM settings ORDER BY key"), std::vector<std::string>{"1"})
        << "nothing is committed before the outermost transaction ends";
  }
  EXPECT_EQ(RawQuery(dir.Db(), "SELECT value FROM settings ORDER BY key"), (std::vector<std::string>{"2", "x"}));
  // Setters on their own still commit at once.
  store->SetInt("c", 3);
  EXPECT_EQ(RawQuery(dir.Db(), "SELECT value FROM settings WHERE key='c'"), std::vector<std::string>{"3"});
}

TEST(SettingsStoreTransaction, AKilledWriterLeavesNoneOfTheGroup) {
  StoreTestDir dir;
  {
    // This store closes before the fork, because a SQLite connection must not be carried into a
    // child process.
    auto store = SettingsStore::Open(dir.Path(), nullptr);
    ASSERT_NE(store, nullptr);
    // The child's loop overwrites this with 0, so -1 afterwards proves that the old row survived.
    store->SetInt("k0", -1);
  }
  const test::KilledChild child = test::ForkAndKill(
      [&](int fd) {
        auto store = SettingsStore::Open(dir.Path(), nullptr);
        // _exit skips the exit handlers and buffered output inherited from the test process; codes
        // 3 and 4 tell a failed open from a failed report.
        if (!store) ::_exit(3);
        SettingsStore::Transaction group(*store);
        for (int i = 0; i < 200; ++i) store->SetInt("k" + std::to_string(i), i);
        // The byte goes out after all 200 writes, so the kill comes while the group is full but
        // uncommitted. The endless pause keeps the group's destructor from ending it first.
        if (::write(fd, "w", 1) != 1) ::_exit(4);
        for (;;) ::pause();
      },
      [](const std::string& reports) { return !reports.empty(); });
  ASSERT_TRUE(child.killed) << child.status;
  auto store = SettingsStore::Open(dir.Path(), nullptr);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("k0"), -1);
  EXPECT_FALSE(store->HasKey("k199"));
}

TEST(SettingsStoreTransaction, AGroupThatCannotBeginWritesNothingAndSaysSo) {
  StoreTestDir dir;
  auto store = SettingsStore::Open(dir.Path(), nullptr);
  ASSERT_NE(store, nullptr);
  store->SetInt("a", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.Db().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once and holds it until the ROLLBACK below, which also
  // drops 'held'.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO settings VALUES('held', 1)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  ScopedLogCapture log;
  {
    SettingsStore::Transaction group(*store);  // waits for the lock, then gives up
    // With the group not begun, these setters must not fall back to committing one by one: a stays
    // 1 and b does not appear.
    store->SetInt("a", 2);
    store->SetInt("b", 2);
  }
  EXPECT_TRUE(log.Contains("none of them was kept")) << testing::PrintToString(log.Lines());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(RawQuery(dir.Db(), "SELECT key, value FROM settings ORDER BY key"), std::vector<std::string>{"a|1"});
  store->SetInt("b", 3);
  EXPECT_EQ(store->GetInt("b"), 3) << "the store works again once the lock is gone";
}

// A full disk: every failed write is counted and says the disk is full, in the log and to
// whoever tells the player; nothing of a failed group is kept.
TEST(SettingsStoreTransaction, WritesOnAFullDiskAreCountedAndSaySo) {
  // A SQLite connection stays with the VFS it was opened on, so the install comes before Open.
  test::FullDisk::Install();
  StoreTestDir dir;
  auto store = SettingsStore::Open(dir.Path(), nullptr);
  ASSERT_NE(store, nullptr);
  store->SetInt("Gold", 5);
  EXPECT_EQ(store->FailedWrites(), 0);
  ScopedLogCapture log;
  test::FullDisk::full = true;
  store->SetInt("Gold", 6);
  {
    SettingsStore::Transaction group(*store);
    store->SetInt("Gold", 7);
    store->SetInt("Energy", 1);
  }
  test::FullDisk::full = false;
  // The lone setter fails once and the group at least once more; whether the group's two setters
  // count separately is left open, hence a lower bound.
  EXPECT_GE(store->FailedWrites(), 2);
  EXPECT_EQ(store->LastWriteFailure(), "the disk is full");
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines()[0].find("the disk is full"), std::string::npos) << log.Lines()[0];
  store.reset();
  auto reopened = SettingsStore::Open(dir.Path(), nullptr);
  ASSERT_NE(reopened, nullptr);
  // 5 is the last value committed before the disk filled up; neither 6 nor the group's 7 may
  // surface.
  EXPECT_EQ(reopened->GetInt("Gold"), 5);
  EXPECT_FALSE(reopened->HasKey("Energy"));
  EXPECT_EQ(reopened->FailedWrites(), 0);
}

}  // namespace
}  // namespace fb
