/*
 * Reads a text file of at most maxBytes and, on failure, returns false with a message naming the
 * escaped path and the reason.
 */
#include "content/json_text.h"

#include "platform/core/file_read.h"

namespace fb {

bool ReadTextFile(const std::string& path, std::uintmax_t maxBytes, std::string* text, std::string* error) {
  std::string reason;
  if (ReadRegularFile(path, maxBytes, std::to_string(maxBytes) + " bytes", text, &reason)) return true;
  *error = EscapeForLog(path, 4096) + ": cannot be read (" + reason + ")";
  return false;
}

}  // namespace fb
