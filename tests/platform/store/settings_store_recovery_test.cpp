// What the settings store does when its file or directory is damaged, and what survives a
// killed process.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_test_dir.h"
#include "support/fork_kill.h"

namespace fb {
namespace {

namespace fs = std::filesystem;
using test::RawQuery;
using test::ReadBytes;
using test::StoreTestDir;
using test::WriteBytes;

// Writes a healthy store with enough rows to span many pages.
void WriteLargeStore(const StoreTestDir& dir) {
  // 400 values of 200 bytes are 80,000 bytes, so cutting the file in half is bound to lose part of
  // the table. The store closes as the function returns, leaving the file free for the damage that
  // follows.
  auto store = SettingsStore::Open(dir.Path(), nullptr);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
}

// Adds changes that stay in settings.db-wal: the writer closes without checkpointing, as a
// killed game would leave them.
void LeaveChangesInWal(const StoreTestDir& dir) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.Db().c_str(), &db), SQLITE_OK);
  // Closing the last connection normally copies the WAL into the main file and deletes it. This
  // setting prevents that, so the update stays only in the side file.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE settings SET value='in the wal' WHERE key='key0'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // Proves that the update really went to a WAL; otherwise the cases built on this would test
  // nothing.
  ASSERT_GT(fs::file_size(dir.Db().string() + "-wal"), 0u);
}

// The moved-aside main file (not its side files), or an empty path.
fs::path FindCorruptCopy(const StoreTestDir& dir) {
  fs::path found;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match only there, which makes this a prefix test.
    if (name.rfind("settings.db.corrupt-", 0) != 0) continue;
    if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
    EXPECT_TRUE(found.empty()) << "more than one copy: " << found << " and " << entry.path();
    found = entry.path();
  }
  return found;
}

struct CorruptCase {
  const char* name;
  // Starts with a new test directory and must leave a settings.db in it, since the test reads that
  // file before opening the store.
  std::function<void(const StoreTestDir&)> damage;
};

const CorruptCase CORRUPT_CASES[] = {
    {"garbage bytes with stale side files",
     [](const StoreTestDir& dir) {
       std::string garbage;
       // 512 times 16 bytes makes 8192, longer than a database header, so the file is rejected for
       // what it holds and not for being short.
       for (int i = 0; i < 512; ++i) garbage += "not a database! ";
       WriteBytes(dir.Db(), garbage);
       WriteBytes(dir.Db().string() + "-wal", "stale wal bytes");
       WriteBytes(dir.Db().string() + "-shm", "stale shm bytes");
     }},
    {"truncated database",
     [](const StoreTestDir& dir) {
       WriteLargeStore(dir);
       fs::resize_file(dir.Db(), fs::file_size(dir.Db()) / 2);
     }},
    {"truncated database with changes in its WAL",
     [](const StoreTestDir& dir) {
       WriteLargeStore(dir);
       // Has to come before the truncation, because the update needs a database that still opens.
       LeaveChangesInWal(dir);
       fs::resize_file(dir.Db(), fs::file_size(dir.Db()) / 2);
     }},
    {"WAL next to an emptied database",
     [](const StoreTestDir& dir) {
       WriteLargeStore(dir);
       LeaveChangesInWal(dir);
       // SQLite takes a file of zero bytes for a new, empty database. Only the WAL beside it shows
       // that there was data to keep.
       fs::resize_file(dir.Db(), 0);
     }},
    {"only part of the header",
     [](const StoreTestDir& dir) {
       WriteLargeStore(dir);
       // The SQLite header is 100 bytes long, so this ends inside it.
       fs::resize_file(dir.Db(), 60);
     }},
    {"damaged pages",
     [](const StoreTestDir& dir) {
       WriteLargeStore(dir);
       std::string bytes = ReadBytes(dir.Db());
       // Keep page 1 (header and schema) intact and scribble over the table's pages.
       for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
       WriteBytes(dir.Db(), bytes);
     }},
    {"settings table of another shape",
     [](const StoreTestDir& dir) {
       // The result is a sound SQLite file, so only the columns of its table show that the store
       // cannot use it.
       RawQuery(dir.Db(), "SELECT 1");  // creates the file
       sqlite3* db = nullptr;
       sqlite3_open(dir.Db().c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE settings(name TEXT, value INTEGER)", nullptr, nullptr,
                    nullptr);
       sqlite3_close(db);
     }},
};

TEST(SettingsStoreRecoveryTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
  for (const CorruptCase& c : CORRUPT_CASES) {
    SCOPED_TRACE(c.name);
    StoreTestDir dir;
    c.damage(dir);
    const std::string original = ReadBytes(dir.Db());
    std::map<std::string, std::string> sideFiles;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      if (fs::exists(dir.Db().string() + suffix)) sideFiles[suffix] = ReadBytes(dir.Db().string() + suffix);
    }

    ScopedLogCapture log;
    std::string error;
    auto store = SettingsStore::Open(dir.Path(), &error);
    ASSERT_NE(store, nullptr) << error;

    const fs::path copy = FindCorruptCopy(dir);
    ASSERT_FALSE(copy.empty());
    // Compared as a bool: a failure would otherwise print the whole file.
    EXPECT_TRUE(ReadBytes(copy) == original) << "the damaged file must be kept byte for byte";
    for (const auto& [suffix, bytes] : sideFiles) {
      // The -shm file is only an index SQLite rebuilds; the WAL holds data and must be exact.
      EXPECT_TRUE(fs::exists(copy.string() + suffix)) << suffix << " was not moved along";
      if (suffix != "-shm") {
        EXPECT_TRUE(ReadBytes(copy.string() + suffix) == bytes) << suffix << " changed";
      }
      if (fs::exists(dir.Db().string() + suffix)) {
        EXPECT_FALSE(ReadBytes(dir.Db().string() + suffix) == bytes) << "stale " << suffix << " left";
      }
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines()[0];
    EXPECT_NE(line.find(dir.Db().string() + " "), std::string::npos) << line;
    EXPECT_NE(line.find(copy.string()), std::string::npos) << line;

    // What was salvaged is the damaged store's own rows, nothing else.
    for (const StoredValue& row : store->All()) {
      const auto* text = std::get_if<std::string>(&row.value);
      EXPECT_TRUE(row.key.starts_with("key") && text && (*text == std::string(200, 'v') || *text == "in the wal"))
          << row.key;
    }
    EXPECT_EQ(store->GetInt("fresh", 5), 5);
    store->SetInt("fresh", 6);
    store.reset();
    auto reopened = SettingsStore::Open(dir.Path(), &error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->GetInt("fresh"), 6);
    EXPECT_EQ(log.Lines().size(), 1u) << "the fresh store must open quietly";
  }
}

// A store whose damage lies outside our table (here another table's pages) still reads every
// row: all are kept in the fresh store, checked as the getters check them, and the log counts
// them. The damaged file is kept aside as it was.
TEST(SettingsStoreRecoveryTest, TheRowsOfADamagedStoreThatStillReadAreKept) {
  StoreTestDir dir;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.Db().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID;"
                         "INSERT INTO settings VALUES('Gold', 150), ('Name', 'Ada'), ('Volume', 0.5), "
                         "('Wide', 1099511627776), ('Blob', x'00ff');"
                         "CREATE TABLE notes(text);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                         "INSERT INTO notes SELECT printf('%.4000c', 'n') FROM n",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  std::string bytes = ReadBytes(dir.Db());
  ASSERT_GT(bytes.size(), 4u * 4096);
  for (size_t i = 3 * 4096; i < bytes.size(); i += 5) bytes[i] = static_cast<char>(0xA5);
  WriteBytes(dir.Db(), bytes);

  ScopedLogCapture log;
  std::string error;
  auto store = SettingsStore::Open(dir.Path(), &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_TRUE(ReadBytes(FindCorruptCopy(dir)) == bytes);
  const std::vector<StoredValue> want = {
      {"Gold", 150}, {"Name", std::string("Ada")}, {"Volume", 0.5f}, {"Wide", std::numeric_limits<int32_t>::max()}};
  EXPECT_EQ(store->All(), want);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("with the 4 rows it could still read (1 more held"), std::string::npos) << log.Lines()[0];
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().string().find(".salvage"), std::string::npos) << "left behind: " << entry.path();
}

TEST(SettingsStoreRecoveryTest, UnusableDirectoryFailsWithAReason) {
  struct Case {
    const char* name;
    bool needsPermissions;  // root ignores file modes
    std::function<fs::path(const StoreTestDir&)> setUp;  // returns the directory to open
  };
  const Case cases[] = {
      {"path under a regular file", false,
       [](const StoreTestDir& dir) {
         WriteBytes(dir.Path() / "file", "x");
         return dir.Path() / "file" / "sub";
       }},
      {"path is a regular file", false,
       [](const StoreTestDir& dir) {
         WriteBytes(dir.Path() / "file", "x");
         return dir.Path() / "file";
       }},
      {"a dangling symbolic link at settings.db", false,
       [](const StoreTestDir& dir) {
         fs::create_directories(dir.Path() / "data");
         fs::create_directories(dir.Path() / "outside");
         fs::create_symlink(dir.Path() / "outside" / "new.db", dir.Path() / "data" / "settings.db");
         return dir.Path() / "data";
       }},
      {"read-only directory", true,
       [](const StoreTestDir& dir) {
         fs::create_directory(dir.Path() / "ro");
         fs::permissions(dir.Path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
         return dir.Path() / "ro";
       }},
      {"read-only settings file", true,
       [](const StoreTestDir& dir) {
         WriteLargeStore(dir);
         fs::permissions(dir.Db(), fs::perms::owner_read);
         return dir.Path();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsPermissions && ::geteuid() == 0) continue;
    StoreTestDir dir;
    const fs::path target = c.setUp(dir);
    std::string error;
    EXPECT_EQ(SettingsStore::Open(target, &error), nullptr);
    EXPECT_NE(error.find(target.string()), std::string::npos) << "reason: " << error;
    EXPECT_TRUE(FindCorruptCopy(dir).empty()) << "nothing may be moved aside";
    EXPECT_FALSE(fs::exists(dir.Path() / "outside" / "new.db")) << "nothing may be made outside the data folder";
    fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::add);
    if (fs::exists(dir.Path() / "ro")) fs::permissions(dir.Path() / "ro", fs::perms::owner_all);
  }
}

// A link to a store the player keeps elsewhere is their choice: it is used in place.
TEST(SettingsStoreRecoveryTest, ASymbolicLinkToAnExistingStoreIsFollowed) {
  StoreTestDir dir;
  fs::create_directories(dir.Path() / "elsewhere");
  SettingsStore::Open(dir.Path() / "elsewhere", nullptr)->SetInt("Gold", 12);
  fs::create_directories(dir.Path() / "data");
  fs::create_symlink(dir.Path() / "elsewhere" / "settings.db", dir.Path() / "data" / "settings.db");
  std::string error;
  auto store = SettingsStore::Open(dir.Path() / "data", &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->GetInt("Gold"), 12);
}

// A file another process holds locked is healthy: Open must fail without moving it.
TEST(SettingsStoreRecoveryTest, LockedFileFailsWithoutBeingMoved) {
  StoreTestDir dir;
  WriteLargeStore(dir);
  sqlite3* other = nullptr;
  // A second connection in this process plays the other process; SQLite locks connections against
  // each other in both cases.
  ASSERT_EQ(sqlite3_open(dir.Db().c_str(), &other), SQLITE_OK);
  // Leaving WAL mode comes first, because there a writer does not keep readers out. In DELETE mode
  // an exclusive transaction blocks reading as well, so Open cannot even look at the tables.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; "
                                "BEGIN EXCLUSIVE; UPDATE settings SET value='held'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(other);
  std::string error;
  EXPECT_EQ(SettingsStore::Open(dir.Path(), &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(FindCorruptCopy(dir).empty());
  // Drops the 'held' values. In exclusive locking mode the lock outlasts the transaction, so it is
  // the close that frees the file.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  auto store = SettingsStore::Open(dir.Path(), &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->GetString("key0"), std::string(200, 'v'));
}

// Child side of the kill test: writes k<i> = i until it is killed, reporting each returned
// setter as the int i.
void WriteUntilKilled(const fs::path& dir, int reportFd) {
  auto store = SettingsStore::Open(dir, nullptr);
  if (!store) ::_exit(3);
  for (int i = 0; i < 10'000'000; ++i) {
    store->SetInt("k" + std::to_string(i), i);
    if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
  }
}

// The ints the child reported, in order; a report the kill cut short is left out.
std::vector<int> Reported(const std::string& bytes) {
  std::vector<int> out(bytes.size() / sizeof(int));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(int));
  return out;
}

TEST(SettingsStoreRecoveryTest, EveryReturnedWriteSurvivesSigkill) {
  StoreTestDir dir;
  // Killed once 301 writes have returned; reports already in the pipe were returned writes too.
  const test::KilledChild child = test::ForkAndKill([&](int fd) { WriteUntilKilled(dir.Path(), fd); },
                                                    [](const std::string& r) { return r.size() / sizeof(int) > 300; });
  ASSERT_TRUE(child.killed) << "the child ended on its own with status " << child.status;
  const std::vector<int> reported = Reported(child.reports);
  ASSERT_GT(reported.size(), 300u);
  for (size_t i = 0; i < reported.size(); ++i) ASSERT_EQ(reported[i], static_cast<int>(i)) << "report " << i;
  const int last = reported.back();

  EXPECT_EQ(RawQuery(dir.Db(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  ScopedLogCapture log;
  std::string error;
  auto store = SettingsStore::Open(dir.Path(), &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_TRUE(log.Lines().empty()) << "a killed writer must not look like a damaged file";
  int missing = 0;
  for (int i = 0; i <= last; ++i) {
    if (store->GetInt("k" + std::to_string(i), -1) != i) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << last + 1 << " returned writes";
}

}  // namespace
}  // namespace fb
