// The store as a whole: listing every row, replacing all of them at once and copying the file,
// which portable saves and recordings are built on.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_test_dir.h"

namespace fb {
namespace {

namespace fs = std::filesystem;
using test::RawQuery;
using test::StoreTestDir;

TEST(SettingsStoreWhole, AllListsEveryRowWithItsTypeAndLeavesOutWhatTheGameNeverWrites) {
  StoreTestDir dir;
  auto store = SettingsStore::Open(dir.Path(), nullptr);
  ASSERT_NE(store, nullptr);
  store->SetFloat("b", 0.2f);
  store->SetInt("a", -7);
  store->SetString("c", std::string("x\0y", 3));
  // What another program might leave: a blob, a null, a 64-bit integer, a double beyond float.
  ASSERT_TRUE(RawQuery(dir.Db(), "INSERT INTO settings VALUES('d', x'00'), ('e', NULL), ('f', 4294967296), "
                                 "('g', 1e300)")
                  .empty());
  ScopedLogCapture log;
  const std::vector<StoredValue> want = {{"a", -7}, {"b", 0.2f}, {"c", std::string("x\0y", 3)}};
  EXPECT_EQ(store->All(), want);
  EXPECT_EQ(log.Lines().size(), 4u) << testing::PrintToString(log.Lines());
}

TEST(SettingsStoreWhole, ReplaceAllSwapsTheContentsInOneGroupOrLeavesThemAlone) {
  StoreTestDir dir;
  auto store = SettingsStore::Open(dir.Path(), nullptr);
  ASSERT_NE(store, nullptr);
  store->SetInt("old", 1);
  store->SetInt("kept", 1);
  const std::vector<StoredValue> next = {{"kept", 2}, {"new", std::string("t")}, {"z", 1.5f}};
  std::string error;
  ASSERT_TRUE(store->ReplaceAll(next, &error)) << error;
  EXPECT_EQ(store->All(), next);
  EXPECT_EQ(RawQuery(dir.Db(), "SELECT key, value FROM settings ORDER BY key"),
            (std::vector<std::string>{"kept|2", "new|t", "z|1.5"}));

  // Another connection holds the write lock: nothing of the replacement lands, and it says so.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.Db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ScopedLogCapture log;
  EXPECT_FALSE(store->ReplaceAll({{"only", 1}}, &error));
  EXPECT_NE(error.find("unchanged"), std::string::npos) << error;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(store->All(), next);
}

TEST(SettingsStoreWhole, CopyToWritesAStoreThatOpensWithTheSameRowsAndNeverOverwrites) {
  StoreTestDir dir;
  auto store = SettingsStore::Open(dir.Path() / "live", nullptr);
  ASSERT_NE(store, nullptr);
  store->SetInt("Gold", 12);
  store->SetFloat("f", 0.25f);
  const fs::path copy = dir.Path() / "aside" / "settings.db";
  fs::create_directories(copy.parent_path());
  std::string error;
  ASSERT_TRUE(store->CopyTo(copy, &error)) << error;
  store->SetInt("Gold", 13);  // the copy is a snapshot
  {
    auto reopened = SettingsStore::Open(copy.parent_path(), &error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->All(), (std::vector<StoredValue>{{"Gold", 12}, {"f", 0.25f}}));
  }
  EXPECT_FALSE(store->CopyTo(copy, &error));
  EXPECT_NE(error.find("exists already"), std::string::npos) << error;
}

}  // namespace
}  // namespace fb
