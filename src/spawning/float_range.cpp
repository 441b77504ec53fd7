/*
 * Formats a band's text with std::to_chars, which ignores the locale.
 */
#include "spawning/float_range.h"

#include <charconv>

namespace fb {

namespace {
void AppendFloat(std::string& out, float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminator, so r.ptr marks the end.
  out.append(buf, r.ptr);
}
}  // namespace

std::string SpawnFloatRange::ToString() const {
  std::string s = "(";
  AppendFloat(s, start);
  s += ',';
  AppendFloat(s, end);
  s += ')';
  return s;
}

}  // namespace fb
