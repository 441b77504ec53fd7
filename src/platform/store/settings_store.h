#pragma once
// Stored settings: a persistent key-value store of 32-bit integers, 32-bit floats and
// texts, kept in SQLite as `settings.db` in the game's data directory.
//
// Schema (inspectable with the sqlite3 shell):
//   CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID
// The SQLite type of the value column says which kind a key holds. WAL journal.
//
// Durability: every setter commits at once under synchronous=NORMAL, so a value whose setter
// has returned survives a crash of the game process (not of the machine). Save() runs a full
// WAL checkpoint, which fsyncs the WAL and the database file, so that everything is durable
// against power loss as well. A failed write is logged and leaves the old value in place.
//
// Transaction groups writes that belong together (a whole Save, a payment and the Save that
// follows it, a purchase) into one commit: a killed process leaves all of them or none.
//
// Opening a file that is not a database, that fails its integrity check, whose settings
// table has another structure (columns, their types, the key, STRICT and WITHOUT ROWID; not
// the text it was created with), that holds anything else named "settings" (a view) or
// attached to the table (a trigger, a unique index; a plain index is harmless), or that is
// another program's database (tables, but not ours), renames it (and its -wal/-shm/-journal side files) to
// `settings.db.corrupt-<unix seconds>` and starts a fresh store; nothing is deleted and
// nothing is written into such a file. When the file is damaged (rather than not ours), the
// fresh store gets every row that can still be read from a scratch copy of it, checked as
// the getters check values. One log line names both files, says how many rows were kept
// (stored text in it is escaped). An empty database gets the table. A symbolic link at settings.db is followed to an
// existing file, and refused (Open fails) when it leads to nothing: SQLite would create it. An unwritable or unusable directory, or a locked
// file, makes Open fail with a readable reason and leaves the file untouched.
//
// All() lists every row; ReplaceAll swaps the whole contents for others in one transaction
// (an imported save); CopyTo writes a consistent copy of the file elsewhere (the store kept
// aside before an import).
//
// The store is owned by the Engine; it is not thread-safe and is used from the main thread.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/stored_value.h"

namespace fb {

class SettingsStore {
 public:
  // While alive, the store's writes are one transaction, committed when the outermost one
  // ends. Nested ones join it. A write that fails inside it rolls all of them back (logged),
  // so the file never holds part of the group. Save() inside it syncs after the commit.
  class Transaction {
   public:
    explicit Transaction(SettingsStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    SettingsStore& store_;
  };

  // Opens (creating if needed) `settings.db` in `dir`. On failure returns nullptr and writes
  // the reason to `error` (which may be null).
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dir, std::string* error);
  // A store that lives in memory only (tests, or when no data directory is wanted).
  static std::unique_ptr<SettingsStore> OpenInMemory();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Getters return `def` when the key is absent or holds a value of another type.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  // As GetFloat, but a stored value that is not finite or lies outside [lo, hi] (which the
  // game never writes) reads as `def`, with one log line naming the key and the value.
  float GetFloatInRange(const std::string& key, float def, float lo, float hi) const;

  void SetInt(const std::string& key, int value);
  // NaN cannot be stored (SQLite would keep it as NULL); it is logged and ignored.
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Makes everything durable against power loss (a full sync of the database file).
  void Save();
  // What the syncs of Save have cost since the store opened, in milliseconds: `wallMs` in all,
  // `cpuMs` of it on the calling thread; the difference is mostly waiting for the disk.
  struct SyncTime {
    int count = 0;
    double wallMs = 0;
    double cpuMs = 0;
  };
  SyncTime SyncTimeSpent() const;

  // Every row, ordered by key. A row the game could not have written (a blob, a null, an
  // integer wider than 32 bits, a number beyond the float range) is left out with a log line.
  std::vector<StoredValue> All() const;
  // Deletes every key and writes `values` instead, as one transaction, then makes it durable.
  // On failure nothing has changed and `error` says why. Not inside another Transaction.
  bool ReplaceAll(const std::vector<StoredValue>& values, std::string* error);
  // Writes a consistent copy of the whole store to `file`, which must not exist yet. False
  // with `error` when it cannot (an in-memory store, an unwritable place).
  bool CopyTo(const std::filesystem::path& file, std::string* error) const;

  // How many writes (setters, groups, their commits) have failed since the store opened, and
  // why the last one did ("the disk is full" when it is): what the player must be told, since
  // their progress is not saved.
  int FailedWrites() const;
  const std::string& LastWriteFailure() const;

  // The database file, or an empty path for an in-memory store.
  const std::filesystem::path& Path() const;

 private:
  struct Impl;
  explicit SettingsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace fb
