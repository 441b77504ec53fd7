#include "world/json_text.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fb {

bool ReadTextFile(const std::string& path, std::uintmax_t maxBytes, std::string* text, std::string* error) {
  namespace fs = std::filesystem;
  const std::string shown = EscapeForLog(path, 4096);
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) {
    *error = shown + ": cannot be read (no such file)";
    return false;
  }
  if (!fs::is_regular_file(st)) {
    *error = shown + ": cannot be read (not a regular file)";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > maxBytes) {
    *error = shown + ": cannot be read (larger than " + std::to_string(maxBytes) + " bytes)";
    return false;
  }
  std::ifstream f(path, std::ios::binary);
  text->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  if (!f.is_open() || f.bad() || text->size() > maxBytes) {
    *error = shown + ": cannot be read";
    return false;
  }
  return true;
}

}  // namespace fb
