/*
 * Opens or creates the lock file, tries an exclusive flock on it, and hands the locked descriptor
 * to an object whose destructor closes it.
 */
#include "platform/store/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fb {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& dir, std::string* error,
                                                        bool* heldElsewhere) {
  if (heldElsewhere) *heldElsewhere = false;
  const std::filesystem::path file = dir / FILE_NAME;
  // Not through a link: the lock file is the folder's own.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of blocking until
  // its holder exits.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno, which the branch below depends on.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      if (heldElsewhere) *heldElsewhere = true;
      *error = "the game is already running on the data folder " + dir.string();
    } else {
      *error = "cannot lock " + file.string() + ": " + std::strerror(why);
    }
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

// Closing releases the flock; O_CLOEXEC keeps exec'd programs from inheriting the descriptor and
// prolonging it.
DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace fb
