#pragma once
// Helpers shared by the settings-store tests: a unique temporary directory that removes
// itself, and raw SQLite access to inspect what the store wrote to disk.
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fb::test {

class StoreTestDir {
 public:
  StoreTestDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("fb_store_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~StoreTestDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  StoreTestDir(const StoreTestDir&) = delete;
  StoreTestDir& operator=(const StoreTestDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Db() const { return path_ / "settings.db"; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `sql` on its own connection to `file` and returns every column of every row as text
// ("NULL" for nulls), one string per row with columns joined by '|'.
inline std::vector<std::string> RawQuery(const std::filesystem::path& file, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return {"open failed"};
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    rows.push_back(std::string("prepare failed: ") + sqlite3_errmsg(db));
  } else {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        if (c) row += '|';
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        row += text ? text : "NULL";
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

}  // namespace fb::test
