#pragma once
// A fresh, empty temporary directory for one test (a data directory, a levels folder), removed
// with everything in it when the object goes out of scope. Made by mkdtemp, so it is the
// test's own: tests run side by side, and by different users on one machine.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fb::test {

class TempDir {
 public:
  explicit TempDir(const std::string& tag = "tmp") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("fb-" + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
      std::perror(("mkdtemp " + pattern).c_str());
      std::abort();
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::string String() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace fb::test
