#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace fb {

namespace {
// strerror's text as the rest of a sentence: "Permission denied" becomes "permission denied".
std::string SystemReason(int error) {
  std::string s = std::strerror(error);
  if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}
}  // namespace

bool ReadRegularFile(const std::string& path, std::uintmax_t maxBytes, const std::string& largerThan, std::string* text,
                     std::string* reason) {
  // Non-blocking, so that opening a pipe no one writes to does not wait; the type is checked
  // on what was opened, not on a name that may change meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *reason = SystemReason(errno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    *reason = SystemReason(errno);
  } else if (S_ISDIR(st.st_mode)) {
    *reason = SystemReason(EISDIR);
    ok = false;
  } else if (!S_ISREG(st.st_mode)) {
    *reason = "not a regular file";
    ok = false;
  } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    *reason = "larger than " + largerThan;
    ok = false;
  }
  if (ok) {
    text->clear();
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *reason = SystemReason(errno);
        ok = false;
        break;
      }
      if (n == 0) break;
      text->append(buf, static_cast<size_t>(n));
      // A file that grew while it was read.
      if (text->size() > maxBytes) {
        *reason = "larger than " + largerThan;
        ok = false;
        break;
      }
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace fb
