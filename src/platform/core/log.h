#pragma once
// The game's log: one line per message on standard error, prefixed with "[frostblade]".
// Tests can capture lines with ScopedLogCapture. The log is shared by the whole process (see
// engine.h for what else is); a mutex guards it so that engines in parallel tests can log.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

// printf-style; appends a newline.
void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Text that came from a file or the store, made safe for one log line: control characters
// (newlines, ESC, NUL...) and DEL become \xNN, so nothing read can forge lines or drive the
// terminal. Keeps at most `maxBytes` of the input and marks a cut with "...".
std::string EscapeForLog(std::string_view text, size_t maxBytes = 200);

// While alive, every logged line is also appended to `lines` (from any thread).
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  std::vector<std::string> Lines() const;
  bool Contains(const std::string& fragment) const;

 private:
  int id_;
};

[[noreturn]] void AssertFailed(const char* expr, const char* file, int line, const char* msg);

}  // namespace fb

// Programmer errors: stops the program with the message.
#define FB_ASSERT(cond, msg) \
  do {                       \
    if (!(cond)) ::fb::AssertFailed(#cond, __FILE__, __LINE__, (msg)); \
  } while (0)
