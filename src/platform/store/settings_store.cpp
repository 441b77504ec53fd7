// SettingsStore on SQLite. In order:
//   helpers          statement use, key binding, error text, the pre-check of a file's header
//   Impl             the connection, its cached statements, opening once and the checked writes
//   moving aside     a damaged file and its side files renamed out of the way
//   Open             open, check, move aside and retry once; the in-memory store
//   getters, setters, Save
//   listing, replacing and copying the whole store
#include "platform/store/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace fb {
namespace {

constexpr const char* FILE_NAME = "settings.db";
constexpr const char* SCHEMA =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID";
// A second game instance may hold a write lock for a moment; waiting a little beats failing.
constexpr int BUSY_TIMEOUT_MS = 1000;
#ifdef __EMSCRIPTEN__
// A browser's file system has no shared memory for a WAL's index: there the store keeps a
// rollback journal, and the page copies the folder to IndexedDB soon after every commit.
constexpr const char* JOURNAL_MODE = "delete";
#else
constexpr const char* JOURNAL_MODE = "wal";
#endif
// Side files that belong to a database file and must travel with it when it is moved aside.
// A stale rollback journal next to a fresh database would even be "rolled back" into it.
constexpr const char* SIDE_SUFFIXES[] = {"-wal", "-shm", "-journal"};

// Resets a cached statement and drops its bindings on every exit path, so keys bound without
// copying never outlive the call and no statement keeps a read transaction open.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

bool IsCorruptionCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that returns at most one text row (pragmas). `out` gets that text, or is
// left empty when there is no row.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (out) *out = text ? text : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::string ErrorText(sqlite3* db, int rc) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Why a write failed, in the player's words when the disk is full: SQLite says "database or
// disk is full" or, for a failed read of a page it could not map, "disk I/O error".
std::string WriteErrorText(sqlite3* db, int rc) {
  if ((rc & 0xff) == SQLITE_FULL || (db && sqlite3_system_errno(db) == ENOSPC)) return "the disk is full";
  return ErrorText(db, rc);
}

// Flushes the directory entry of a newly created database file; SQLite syncs the directory
// for its journals but not for the main file.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void SyncFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Checks what can be told without SQLite: SQLite would "recover" a stale WAL next to a file
// it cannot read and delete the side files on close, so such files are caught first and
// moved aside untouched. Returns false with `reason` when the file is clearly unusable.
bool PassesPreCheck(const std::filesystem::path& file, std::string* reason) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool exists = fs::exists(file, ec);
  const auto size = exists ? fs::file_size(file, ec) : 0;
  if (ec) return true;  // let SQLite report whatever is wrong with it
  if (size == 0) {
    // SQLite deletes a WAL that sits next to an empty or missing database.
    const auto walSize = fs::file_size(file.string() + "-wal", ec);
    if (!ec && walSize > 0) {
      *reason = "a WAL without its database";
      return false;
    }
    return true;
  }
  static constexpr char MAGIC[] = "SQLite format 3";  // 16 bytes with the terminator
  char header[sizeof MAGIC] = {};
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return true;
  const size_t got = std::fread(header, 1, sizeof header, in);
  std::fclose(in);
  if (size < 100 || got != sizeof header || std::memcmp(header, MAGIC, sizeof MAGIC) != 0) {
    *reason = "not an SQLite database";
    return false;
  }
  return true;
}

// What the schema of an opened file says about it. Names in SQLite are case-insensitive, so
// "SETTINGS" would collide with our table as much as "settings" does.
struct SchemaShape {
  bool ours = false;        // our table, exactly
  std::string wrong;        // why the file is not ours to use, or empty
};

bool IsSettingsName(const char* name) { return name && sqlite3_stricmp(name, "settings") == 0; }

// Runs a pragma that lists rows and hands each to `row`; false when it cannot be read.
bool ForEachRow(sqlite3* db, const std::string& sql, const std::function<void(sqlite3_stmt*)>& row) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return t ? t : "";
}

bool SameName(const std::string& a, const char* b) { return sqlite3_stricmp(a.c_str(), b) == 0; }

// Whether the table `name` is ours by its structure: two columns, a text key that is the
// whole primary key, not null and compared byte for byte, a value of any type, both without
// defaults; STRICT and WITHOUT ROWID. How the CREATE statement was written (letters, spaces,
// quotes) does not matter. Returns what differs, or an empty text.
std::string TableDiffers(sqlite3* db, const std::string& name) {
  const std::string quoted = "\"" + name + "\"";  // the name came from the schema itself
  bool strict = false, withoutRowid = false;
  int listed = 0;
  ForEachRow(db, "PRAGMA main.table_list(" + quoted + ")", [&](sqlite3_stmt* st) {
    ++listed;
    withoutRowid = sqlite3_column_int(st, 4) != 0;
    strict = sqlite3_column_int(st, 5) != 0;
  });
  if (listed != 1) return "the settings table cannot be described";
  if (!strict || !withoutRowid) return "the settings table is not STRICT and WITHOUT ROWID";
  struct Column {
    std::string name, type;
    bool notNull, hasDefault;
    int pk, hidden;
  };
  std::vector<Column> columns;
  ForEachRow(db, "PRAGMA main.table_xinfo(" + quoted + ")", [&](sqlite3_stmt* st) {
    columns.push_back({ColumnText(st, 1), ColumnText(st, 2), sqlite3_column_int(st, 3) != 0,
                       sqlite3_column_type(st, 4) != SQLITE_NULL, sqlite3_column_int(st, 5), sqlite3_column_int(st, 6)});
  });
  const bool shape = columns.size() == 2 && SameName(columns[0].name, "key") && SameName(columns[0].type, "TEXT") &&
                     columns[0].notNull && !columns[0].hasDefault && columns[0].pk == 1 && columns[0].hidden == 0 &&
                     SameName(columns[1].name, "value") && SameName(columns[1].type, "ANY") && !columns[1].notNull &&
                     !columns[1].hasDefault && columns[1].pk == 0 && columns[1].hidden == 0;
  if (!shape) return "the settings table has other columns";
  const char* collation = nullptr;
  if (sqlite3_table_column_metadata(db, "main", name.c_str(), "key", nullptr, &collation, nullptr, nullptr, nullptr) !=
          SQLITE_OK ||
      !collation || sqlite3_stricmp(collation, "BINARY") != 0)
    return "the settings table compares its keys in another way";
  return "";
}

int InspectSchema(sqlite3* db, SchemaShape* shape) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  int others = 0;
  std::string table;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = ColumnText(stmt, 0), name = ColumnText(stmt, 1), sql = ColumnText(stmt, 3);
    auto wrong = [&](const std::string& why) {
      if (shape->wrong.empty()) shape->wrong = why + ": " + EscapeForLog(type + " " + sql);
    };
    if (IsSettingsName(name.c_str())) {
      if (type == "table") table = name;
      else wrong("unexpected schema");
    } else if (IsSettingsName(ColumnText(stmt, 2).c_str())) {
      // A trigger on our table would change what our writes do; a plain index only how
      // fast they are found.
      if (type != "index") wrong("unexpected schema");
    } else {
      ++others;
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return rc;
  if (!table.empty() && shape->wrong.empty()) {
    const std::string differs = TableDiffers(db, table);
    bool uniqueIndex = false;
    ForEachRow(db, "PRAGMA main.index_list(\"" + table + "\")", [&](sqlite3_stmt* st) {
      // A unique index of our own would refuse writes the game makes; the key's own is "pk".
      if (sqlite3_column_int(st, 2) != 0 && ColumnText(st, 3) != "pk") uniqueIndex = true;
    });
    if (!differs.empty()) shape->wrong = "unexpected schema: " + differs;
    else if (uniqueIndex) shape->wrong = "unexpected schema: a unique index on the settings table";
    else shape->ours = true;
  }
  if (!shape->ours && shape->wrong.empty() && others > 0) {
    shape->wrong = "another program's database (" + std::to_string(others) + " objects, no settings table)";
  }
  return SQLITE_OK;
}

// Outcome of opening the file once: usable, corrupt (move it aside and retry), or failed.
enum class OpenResult { OK, CORRUPT, FAILED };

// Reads what rows it can from the table of a damaged store, `moved`, into `rows`: a copy of
// the file (and its WAL) is opened, so the damaged one stays exactly as it was found. A scan
// stops at the first damaged page, so the keys are read from both ends. Each row is checked
// as the getters check it: a text key; a 32-bit integer (a wider one as the nearest end of
// the range), a finite float or a text. Returns how many rows could be read at all.
int SalvageRows(const std::filesystem::path& moved, std::vector<StoredValue>* rows) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path copy = moved.string() + ".salvage";
  auto removeCopy = [&] {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(copy.string() + suffix, ec);
  };
  removeCopy();
  fs::copy_file(moved, copy, ec);
  if (ec) return 0;
  if (fs::exists(moved.string() + "-wal", ec)) fs::copy_file(moved.string() + "-wal", copy.string() + "-wal", ec);
  std::map<std::string, StoredValue> found;
  std::set<std::string> seen;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    for (const char* sql : {"SELECT key, value FROM settings ORDER BY key",
                            "SELECT key, value FROM settings ORDER BY key DESC"}) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) break;
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
        const auto* k = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        StoredValue row{k ? std::string(k, static_cast<size_t>(sqlite3_column_bytes(stmt, 0))) : std::string(), 0};
        if (!seen.insert(row.key).second) continue;
        switch (sqlite3_column_type(stmt, 1)) {
          case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
            row.value = static_cast<int32_t>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int32_t>::min(),
                                                                        std::numeric_limits<int32_t>::max()));
            break;
          }
          case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(stmt, 1);
            if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) continue;
            row.value = static_cast<float>(v);
            break;
          }
          case SQLITE_TEXT: {
            const auto* t = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
            row.value = t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt, 1))) : std::string();
            break;
          }
          default: continue;
        }
        found.emplace(row.key, row);
      }
      sqlite3_finalize(stmt);
    }
  }
  sqlite3_close(db);
  removeCopy();
  for (auto& [key, row] : found) rows->push_back(std::move(row));
  return static_cast<int>(seen.size());
}

}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  std::filesystem::path path;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  // Transaction state: nesting depth, a failed write inside it, a Save waiting for the commit.
  int txDepth = 0;
  bool txBroken = false;
  bool syncAfterCommit = false;
  SyncTime synced;

  ~Impl() { Close(); }

  void Close() {
    for (sqlite3_stmt** stmt : {&get, &set, &has, &del, &delAll}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  // Set by Setup when the file is damaged rather than not ours: its rows are worth reading.
  bool damaged = false;

  // Opens `file` (or memory when empty), checks it and prepares the statements. On CORRUPT
  // `reason` says what is wrong with the file; on FAILED it says why the store cannot work.
  OpenResult Setup(const std::filesystem::path& file, std::string* reason) {
    path = file;
    const bool inMemory = file.empty();
    if (!inMemory && !PassesPreCheck(file, reason)) return OpenResult::CORRUPT;
    int rc = sqlite3_open_v2(inMemory ? ":memory:" : file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      *reason = "cannot open " + file.string() + ": " + ErrorText(db, rc);
      return OpenResult::FAILED;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // Until the file has passed its checks, closing must not checkpoint a WAL into it or
    // delete the WAL: a damaged file is kept aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The file may come from anywhere: its schema must not run functions or be edited by us.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    // The first statement is what actually reads the file, so it is where "not a database"
    // shows up; any other error (locked, I/O) is not the file's fault and must not move it.
    std::string check;
    rc = QueryText(db, "PRAGMA integrity_check(1)", &check);
    if (IsCorruptionCode(rc)) {
      *reason = ErrorText(db, rc);
      damaged = true;
      return OpenResult::CORRUPT;
    }
    if (rc != SQLITE_OK) {
      // On a full disk the first read fails to make the WAL's index: "disk I/O error".
      *reason = "cannot read " + file.string() + ": " + WriteErrorText(db, rc);
      return OpenResult::FAILED;
    }
    if (check != "ok") {
      *reason = "integrity check: " + EscapeForLog(check);
      damaged = true;
      return OpenResult::CORRUPT;
    }
    if (!inMemory && sqlite3_db_readonly(db, "main") == 1) {
      *reason = file.string() + " is read-only";
      return OpenResult::FAILED;
    }

    SchemaShape shape;
    rc = InspectSchema(db, &shape);
    if (rc != SQLITE_OK) {
      *reason = "cannot read the schema: " + ErrorText(db, rc);
      return IsCorruptionCode(rc) ? OpenResult::CORRUPT : OpenResult::FAILED;
    }
    // Anything but our table (an older or foreign file, a view in its place) cannot be read
    // safely; it is kept aside like a damaged file rather than altered in place.
    if (!shape.wrong.empty()) {
      *reason = shape.wrong;
      return OpenResult::CORRUPT;
    }

    if (!inMemory) {
      std::string mode;
      rc = QueryText(db, (std::string("PRAGMA journal_mode=") + JOURNAL_MODE).c_str(), &mode);
      if (rc != SQLITE_OK || mode != JOURNAL_MODE) {
        *reason = "cannot switch " + file.string() + " to journal mode " + JOURNAL_MODE + ": " +
                  (rc != SQLITE_OK ? ErrorText(db, rc) : "journal mode is " + mode);
        return OpenResult::FAILED;
      }
    }
#ifdef __EMSCRIPTEN__
    // Each commit asks the page to copy the folder to the browser's storage (shortly after,
    // so that a burst of commits is copied once).
    sqlite3_commit_hook(
        db, [](void*) {
          EM_ASM({ if (Module.fbFlushStorage) Module.fbFlushStorage(false); });
          return 0;
        },
        nullptr);
#endif
    // In WAL mode NORMAL appends each commit to the WAL without an fsync: the data is in the
    // OS once the setter returns (a killed process loses nothing), and Save() adds the syncs.
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !shape.ours) {
      rc = sqlite3_exec(db, SCHEMA, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
      *reason = "cannot set up " + (inMemory ? std::string("the store") : file.string()) +
                ": " + ErrorText(db, rc);
      return OpenResult::FAILED;
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&get, "SELECT value FROM settings WHERE key=?1"},
        {&set,
         "INSERT INTO settings(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value=excluded.value"},
        {&has, "SELECT 1 FROM settings WHERE key=?1"},
        {&del, "DELETE FROM settings WHERE key=?1"},
        {&delAll, "DELETE FROM settings"},
    };
    for (const auto& [stmt, sql] : statements) {
      rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
      if (rc != SQLITE_OK) {
        *reason = std::string("cannot prepare a statement: ") + ErrorText(db, rc);
        return OpenResult::FAILED;
      }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::OK;
  }

  // Steps a write statement whose parameters are bound; logs when the write did not happen.
  // Inside a transaction that has already lost a write, the rest of the group is skipped:
  // SQLite may have rolled the transaction back, and later writes would commit on their own.
  void RunWrite(sqlite3_stmt* stmt, const char* what, const std::string& key) {
    StatementUse use(stmt);
    if (txDepth > 0 && txBroken) return;
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
      Failed(WriteErrorText(db, rc));
      Log("settings store: %s '%s' failed: %s", what, EscapeForLog(key).c_str(), failure.c_str());
      if (txDepth > 0) txBroken = true;
    }
  }

  // The writes that failed since the store opened, and why the last one did.
  int failedWrites = 0;
  std::string failure;
  void Failed(const std::string& why) {
    ++failedWrites;
    failure = why;
  }

  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  void Begin() {
    if (txDepth++ > 0) return;
    txBroken = false;
    syncAfterCommit = false;
    // IMMEDIATE takes the write lock now (waiting up to the busy timeout), so the commit
    // cannot fail for a lock another connection took in between.
    if (const int rc = Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
      Failed(WriteErrorText(db, rc));
      Log("settings store: cannot start a transaction: %s; its writes are dropped", failure.c_str());
      txBroken = true;
    }
  }

  void End() {
    FB_ASSERT(txDepth > 0, "settings store: a transaction ended that never began");
    if (--txDepth > 0) return;
    if (!txBroken) {
      if (const int rc = Exec("COMMIT"); rc != SQLITE_OK) {
        Failed(WriteErrorText(db, rc));
        Log("settings store: commit failed: %s", failure.c_str());
        txBroken = true;
      }
    }
    if (txBroken) {
      if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
      Log("settings store: a group of writes failed; none of them was kept");
    }
    if (syncAfterCommit && !txBroken) Sync();
    syncAfterCommit = false;
  }

  void Sync();
  void SyncBody();  // the checkpoint and the directory sync, untimed

  // A key read with the wrong type (a text or blob where the game keeps an integer) is
  // logged the first time only: the game reads some keys every frame.
  std::set<std::string> wrongTypeLogged;
  void LogWrongTypeOnce(const std::string& key, const char* wanted) {
    if (!wrongTypeLogged.insert(key).second) return;
    Log("settings store: '%s' does not hold %s; using the default", EscapeForLog(key).c_str(), wanted);
  }

  void Set(const std::string& key, const auto& bindValue) {
    BindKey(set, key);
    bindValue(set);
    RunWrite(set, "writing", key);
  }
};

namespace {

// Moves `file` and its side files to `settings.db.corrupt-<unix seconds>` (with a counter if
// that name is taken, so an earlier copy is never overwritten). Returns the new main path,
// or an empty path with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string* error) {
  namespace fs = std::filesystem;
  const std::string base = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = base + "-" + std::to_string(n);
  }
  // A missing main file happens for an orphaned WAL; its side files still move.
  if (fs::exists(file, ec)) fs::rename(file, target, ec);
  if (ec) {
    *error = "cannot move " + file.string() + " aside: " + ec.message();
    return {};
  }
  for (const char* suffix : SIDE_SUFFIXES) {
    const fs::path side = file.string() + suffix;
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, target + suffix, ec);
    if (ec) {
      *error = "cannot move " + side.string() + " aside: " + ec.message();
      return {};
    }
  }
  return target;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& dir,
                                                   std::string* error) {
  namespace fs = std::filesystem;
  std::string ignored;
  if (!error) error = &ignored;
  error->clear();

  std::error_code ec;
  if (dir.empty()) {
    *error = "no data directory given";
    return nullptr;
  }
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
    *error = dir.string() + " is not a directory";
    return nullptr;
  }
  fs::create_directories(dir, ec);
  if (ec) {
    *error = "cannot create " + dir.string() + ": " + ec.message();
    return nullptr;
  }

  const fs::path file = dir / FILE_NAME;
  // A link to an existing file is the player's choice; one to nothing would make SQLite
  // create its target, wherever that is.
  if (fs::is_symlink(fs::symlink_status(file, ec)) && !fs::is_regular_file(fs::status(file, ec))) {
    *error = file.string() + " is a symbolic link to " + fs::read_symlink(file, ec).string() +
             ", which is not an existing file; not creating it";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  std::string reason;
  OpenResult result = impl->Setup(file, &reason);
  if (result == OpenResult::CORRUPT) {
    const bool damaged = impl->damaged;
    impl->Close();
    const fs::path moved = MoveAside(file, error);
    if (moved.empty()) return nullptr;
    impl = std::make_unique<Impl>();
    result = impl->Setup(file, &reason);
    // A file that was just created cannot be corrupt; treat a repeat as a plain failure.
    if (result != OpenResult::OK) {
      *error = reason;
      return nullptr;
    }
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
    // A damaged store often still reads most of its rows: the player keeps those.
    std::vector<StoredValue> rows;
    const int read = damaged ? SalvageRows(moved, &rows) : 0;
    std::string kept = "started a fresh store";
    std::string failed;
    if (!rows.empty() && !store->ReplaceAll(rows, &failed)) rows.clear();
    if (damaged) {
      kept += " with the " + std::to_string(rows.size()) + " rows it could still read";
      if (static_cast<int>(rows.size()) < read)
        kept += " (" + std::to_string(read - static_cast<int>(rows.size())) + " more held values the game never writes)";
    }
    Log("settings store: %s is unusable (%s); moved it to %s and %s", file.c_str(), reason.c_str(), moved.c_str(),
        kept.c_str());
    return store;
  }
  if (result != OpenResult::OK) {
    *error = reason;
    return nullptr;
  }
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  std::string reason;
  // Memory databases fail only when SQLite cannot allocate, which is a broken process.
  FB_ASSERT(impl->Setup({}, &reason) == OpenResult::OK, "in-memory settings store failed");
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::~SettingsStore() = default;

int SettingsStore::GetInt(const std::string& key, int def) const {
  sqlite3_stmt* stmt = impl_->get;
  StatementUse use(stmt);
  BindKey(stmt, key);
  if (sqlite3_step(stmt) != SQLITE_ROW) return def;
  constexpr int LO = std::numeric_limits<int>::min(), HI = std::numeric_limits<int>::max();
  switch (sqlite3_column_type(stmt, 0)) {
    case SQLITE_INTEGER: {
      // Only an edited file holds wider integers: they read as the nearest end of the range,
      // as a counter that reached it would, so the next save does not write 0 over them.
      const sqlite3_int64 value = sqlite3_column_int64(stmt, 0);
      return value < LO ? LO : value > HI ? HI : static_cast<int>(value);
    }
    case SQLITE_FLOAT: {
      // The same for a number too large for an integer (1e308, an infinity); any other
      // float in an integer's key is a value of the wrong type.
      const double value = sqlite3_column_double(stmt, 0);
      if (value >= 2147483648.0) return HI;
      if (value < -2147483648.0) return LO;
      break;
    }
    default: break;
  }
  impl_->LogWrongTypeOnce(key, "an integer");
  return def;
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
  sqlite3_stmt* stmt = impl_->get;
  StatementUse use(stmt);
  BindKey(stmt, key);
  if (sqlite3_step(stmt) != SQLITE_ROW || sqlite3_column_type(stmt, 0) != SQLITE_FLOAT) {
    return def;
  }
  const double value = sqlite3_column_double(stmt, 0);
  // A finite double beyond the float range (an edited file) has no float to become.
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return def;
  return static_cast<float>(value);
}

float SettingsStore::GetFloatInRange(const std::string& key, float def, float lo, float hi) const {
  const float value = GetFloat(key, def);
  if (std::isfinite(value) && value >= lo && value <= hi) return value;
  Log("stored %s %g is outside %g to %g; using %g", EscapeForLog(key).c_str(), static_cast<double>(value),
      static_cast<double>(lo), static_cast<double>(hi), static_cast<double>(def));
  return def;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
  sqlite3_stmt* stmt = impl_->get;
  StatementUse use(stmt);
  BindKey(stmt, key);
  if (sqlite3_step(stmt) != SQLITE_ROW || sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
    return def;
  }
  const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
  const int size = sqlite3_column_bytes(stmt, 0);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void SettingsStore::SetInt(const std::string& key, int value) {
  impl_->Set(key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  // SQLite turns a NaN into NULL, which would silently read back as the default.
  if (std::isnan(value)) {
    Log("settings store: refusing to store NaN for '%s'; keeping the previous value",
        key.c_str());
    return;
  }
  // float -> double is exact, and so is the way back in GetFloat.
  impl_->Set(key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  impl_->Set(key, [&value](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

bool SettingsStore::HasKey(const std::string& key) const {
  sqlite3_stmt* stmt = impl_->has;
  StatementUse use(stmt);
  BindKey(stmt, key);
  return sqlite3_step(stmt) == SQLITE_ROW;
}

void SettingsStore::DeleteKey(const std::string& key) {
  BindKey(impl_->del, key);
  impl_->RunWrite(impl_->del, "deleting", key);
}

void SettingsStore::DeleteAll() { impl_->RunWrite(impl_->delAll, "deleting", "all keys"); }

namespace {

double ThreadCpuMs() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double WallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

void SettingsStore::Impl::Sync() {
  if (path.empty()) return;
  const double wall0 = WallMs(), cpu0 = ThreadCpuMs();
  SyncBody();
  ++synced.count;
  synced.wallMs += WallMs() - wall0;
  synced.cpuMs += ThreadCpuMs() - cpu0;
}

void SettingsStore::Impl::SyncBody() {
  // Every setter has already committed, so what is left is the sync. A FULL checkpoint
  // fsyncs the WAL, copies it into settings.db and fsyncs that file; it does so at
  // synchronous=NORMAL already (FULL only adds a sync per commit, and Save commits nothing),
  // so the level is left as it is. Waiting for readers lets the copy finish.
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA wal_checkpoint(FULL)", -1, &stmt, nullptr);
  std::string problem;
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) {
    problem = sqlite3_errmsg(db);
  } else if (sqlite3_column_int(stmt, 0) != 0 ||
             sqlite3_column_int(stmt, 1) != sqlite3_column_int(stmt, 2)) {
    // Columns: busy flag, frames in the WAL, frames copied into the database.
    problem = "another connection is still reading older data";
  }
  sqlite3_finalize(stmt);
  SyncDirectory(path.parent_path());
  if (!problem.empty()) {
    Log("settings store: Save could not checkpoint %s (%s); settings are committed but may "
        "not survive a power loss",
        path.c_str(), problem.c_str());
  }
}

SettingsStore::SyncTime SettingsStore::SyncTimeSpent() const { return impl_->synced; }

void SettingsStore::Save() {
  if (impl_->txDepth > 0) {
    impl_->syncAfterCommit = true;  // nothing of the group is committed yet
    return;
  }
  impl_->Sync();
}

std::vector<StoredValue> SettingsStore::All() const {
  std::vector<StoredValue> rows;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(impl_->db, "SELECT key, value FROM settings ORDER BY key", -1, &stmt, nullptr) != SQLITE_OK) {
    Log("settings store: cannot list the settings: %s", sqlite3_errmsg(impl_->db));
    return rows;
  }
  auto text = [stmt](int col) {
    const auto* t = static_cast<const char*>(sqlite3_column_blob(stmt, col));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
  };
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    StoredValue row{text(0), 0};
    bool usable = true;
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
        usable = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
        row.value = static_cast<int32_t>(v);
        break;
      }
      case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, 1);
        usable = std::isfinite(v) && std::fabs(v) <= FLT_MAX;
        row.value = static_cast<float>(v);
        break;
      }
      case SQLITE_TEXT: row.value = text(1); break;
      default: usable = false;
    }
    if (usable) rows.push_back(std::move(row));
    else Log("settings store: '%s' holds a value the game never writes; it is not listed", EscapeForLog(row.key).c_str());
  }
  sqlite3_finalize(stmt);
  return rows;
}

bool SettingsStore::ReplaceAll(const std::vector<StoredValue>& values, std::string* error) {
  FB_ASSERT(impl_->txDepth == 0, "settings store: ReplaceAll inside a transaction could not report its outcome");
  impl_->Begin();
  DeleteAll();
  for (const StoredValue& v : values) {
    if (const auto* i = std::get_if<int32_t>(&v.value)) SetInt(v.key, *i);
    else if (const auto* f = std::get_if<float>(&v.value)) SetFloat(v.key, *f);
    else SetString(v.key, std::get<std::string>(v.value));
  }
  impl_->End();
  if (impl_->txBroken) {
    *error = "the store could not be written (see the log); it is unchanged";
    return false;
  }
  impl_->Sync();
  return true;
}

bool SettingsStore::CopyTo(const std::filesystem::path& file, std::string* error) const {
  FB_ASSERT(impl_->txDepth == 0, "settings store: a copy inside a transaction would miss the group");
  std::error_code ec;
  if (std::filesystem::exists(file, ec) || ec) {
    *error = "cannot copy the store to " + file.string() + ": " + (ec ? ec.message() : "it exists already");
    return false;
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(impl_->db, "VACUUM INTO ?1", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    const std::string target = file.string();
    sqlite3_bind_text(stmt, 1, target.data(), static_cast<int>(target.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(stmt);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_OK) {
    *error = "cannot copy the store to " + file.string() + ": " + sqlite3_errmsg(impl_->db);
    return false;
  }
  SyncFile(file);
  SyncDirectory(file.parent_path());
  return true;
}

SettingsStore::Transaction::Transaction(SettingsStore& store) : store_(store) { store_.impl_->Begin(); }
SettingsStore::Transaction::~Transaction() { store_.impl_->End(); }

const std::filesystem::path& SettingsStore::Path() const { return impl_->path; }

int SettingsStore::FailedWrites() const { return impl_->failedWrites; }

const std::string& SettingsStore::LastWriteFailure() const { return impl_->failure; }

}  // namespace fb
