#pragma once
// One game per data folder: while a DataFolderLock is alive, the process holds an exclusive
// lock on `frostblade.lock` in the folder, so a second copy of the game (or an import or
// export run) started on the same folder is told and stops before it opens the store, and
// neither loses what the other wrote. The lock goes with the process, however it ends (the
// kernel drops it on exit or SIGKILL); the empty file stays.
//
// Owned by whoever runs the program (the app runner), for as long as the store is open.
#include <filesystem>
#include <memory>
#include <string>

namespace fb {

class DataFolderLock {
 public:
  // Takes the lock on `dir` (which must exist). On failure returns nullptr with `error` set;
  // `*heldElsewhere` (may be null) says whether another process holds it, rather than the
  // folder being unusable.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& dir, std::string* error,
                                                 bool* heldElsewhere);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  static constexpr const char* FILE_NAME = "frostblade.lock";

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace fb
