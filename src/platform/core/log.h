#pragma once
// The game's log: one line per message on standard error, prefixed with "[frostblade]".
// Tests can capture lines with ScopedLogCapture. The log is shared by the whole process (see
// engine.h for what else is); a mutex guards it so that engines in parallel tests can log.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace fb {

// printf-style; appends a newline.
void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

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
