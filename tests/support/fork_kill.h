#pragma once
// Runs a piece of the game in a forked child and kills it with SIGKILL at a moment the parent
// chooses, to show what survives a crash or a power cut. The child reports its progress through
// a pipe; the parent reads those reports and says when to kill. The child never returns into
// the test framework: it ends by the kill or by _exit.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace fb::test {

struct KilledChild {
  bool killed = false;   // true when the child died of our SIGKILL
  int status = 0;        // waitpid's status
  std::string reports;   // everything the child wrote to its pipe
};

// `child(fd)` runs in the child and writes reports to `fd`. `killNow(reports)` is asked after
// every read with everything read so far; once it says yes, the child is killed. Reading goes on
// to the end of the pipe, so reports already written before the kill are all returned.
inline KilledChild ForkAndKill(const std::function<void(int fd)>& child,
                               const std::function<bool(const std::string& reports)>& killNow) {
  KilledChild out;
  int fds[2];
  if (::pipe(fds) != 0) return out;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return out;
  }
  if (pid == 0) {
    ::close(fds[0]);
    child(fds[1]);
    ::_exit(0);  // a child that finished before the kill
  }
  ::close(fds[1]);
  bool sent = false;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    out.reports.append(buf, static_cast<size_t>(n));
    if (!sent && killNow(out.reports)) {
      ::kill(pid, SIGKILL);
      sent = true;
    }
  }
  ::close(fds[0]);
  if (!sent) ::kill(pid, SIGKILL);
  ::waitpid(pid, &out.status, 0);
  out.killed = WIFSIGNALED(out.status) && WTERMSIG(out.status) == SIGKILL;
  return out;
}

}  // namespace fb::test
