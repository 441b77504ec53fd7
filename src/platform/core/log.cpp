/*
 * Formats each message, prints it to standard error and copies it into the open captures. One
 * process-wide state holds the capture buffers by id, and its mutex is taken for each access to
 * them. A capture's constructor adds its buffer, Log appends to it, and the destructor erases it.
 */
#include "platform/core/log.h"

#include <cstdarg>
#include <map>
#include <mutex>

namespace fb {
namespace {

struct LogState {
  std::mutex mutex;
  int nextId = 1;
  std::map<int, std::vector<std::string>> captures;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string EscapeForLog(std::string_view text, size_t maxBytes) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  const std::string_view kept = text.substr(0, maxBytes);
  out.reserve(kept.size());
  for (const char ch : kept) {
    // Read as unsigned, bytes from 0x80 up are not below 0x20 even where char is signed, so UTF-8
    // text passes unchanged while a newline becomes \x0a.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 0xf];
    } else {
      out += ch;
    }
  }
  if (kept.size() < text.size()) out += "...";
  return out;
}

void Log(const char* fmt, ...) {
  // A longer message is cut to 2047 bytes and a terminator.
  char buf[2048];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::fprintf(stderr, "[frostblade] %s\n", buf);
  for (auto& [id, lines] : s.captures) lines.emplace_back(buf);
}

ScopedLogCapture::ScopedLogCapture() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  id_ = s.nextId++;
  s.captures[id_];
}

ScopedLogCapture::~ScopedLogCapture() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.erase(id_);
}

std::vector<std::string> ScopedLogCapture::Lines() const {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.captures[id_];
}

bool ScopedLogCapture::Contains(const std::string& fragment) const {
  // Lines returns a copy and releases the mutex, so the search runs without holding it.
  for (const auto& l : Lines())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void AssertFailed(const char* expr, const char* file, int line, const char* msg) {
  std::fprintf(stderr, "[frostblade] assertion failed: %s (%s) at %s:%d\n", msg, expr, file, line);
  std::abort();
}

}  // namespace fb
