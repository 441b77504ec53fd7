/*
 * Reads size-limited text files, and scans raw text for excessive bracket nesting in one loop,
 * without recursion, ahead of the JSON parser.
 */
#include "world/json_text.h"

#include "platform/core/file_read.h"

namespace fb {

bool ReadTextFile(const std::string& path, std::uintmax_t maxBytes, std::string* text, std::string* error) {
  std::string reason;
  if (ReadRegularFile(path, maxBytes, std::to_string(maxBytes) + " bytes", text, &reason)) return true;
  *error = EscapeForLog(path, 4096) + ": cannot be read (" + reason + ")";
  return false;
}

int JsonTooDeepLine(const std::string& text, int maxDepth) {
  int depth = 0, line = 1;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      // With maxDepth 2, "[[" passes and a third "[" returns its line.
      if (++depth > maxDepth) return line;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return 0;
}

}  // namespace fb
