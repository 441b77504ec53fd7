// Floating-point text for a standard library without it, against this one's own.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/float_chars.h"

namespace fb::test {
namespace {

// The text is cut at r.ptr, so the result does not depend on a terminating NUL.
template <class T>
std::string Ours(T v) {
  char buf[64];
  const auto r = ToCharsFloat(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// The overload for T matters: 0.1f is written as 0.1, but the same value widened to double would
// need many more digits to read back exactly.
template <class T>
std::string Theirs(T v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(FloatChars, WritesWhatTheStandardWrites) {
  const float floats[] = {0.0f, -0.0f, 1.0f, 100.0f, 0.5f, 0.1f, 1e10f, 1.5e-5f, -3.25f, 123456.7f, 12345678.0f,
                          1e-45f, 3.4028235e38f, 0.001f, 1234.5f, 1e7f, 1e-4f, 0.3f, 2.5e-7f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (float v : floats) EXPECT_EQ(Ours(v), Theirs(v)) << Theirs(v);
  // 9007199254740993 is 2^53 + 1, which no double can hold; the literal becomes 9007199254740992
  // before either writer sees it.
  const double doubles[] = {0.30000000000000004, 1e300, -2.2250738585072014e-308, 5e-324, 123456789012345680.0,
                            0.1, 1e16, 1e15, 9007199254740993.0};
  for (double v : doubles) EXPECT_EQ(Ours(v), Theirs(v)) << Theirs(v);
}

TEST(FloatChars, RefusesABufferTooSmall) {
  // "0.125" takes five characters. As with std::to_chars, a failure returns the end of the buffer
  // as ptr.
  char buf[3];
  const auto r = ToCharsFloat(buf, buf + sizeof buf, 0.125f);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

struct ReadCase {
  const char* text;
  std::errc ec;
  int consumed;
};

TEST(FloatChars, ReadsWhatTheStandardReads) {
  // A number ends where its grammar does: "1e" gives 1 because no digits follow the e, and "0x10"
  // gives 0. A leading plus or space is refused, unlike in strtod. "1e400" is consumed whole
  // although its value does not fit.
  const ReadCase cases[] = {
      {"2.5", std::errc(), 3},          {"-0.75e2x", std::errc(), 7},      {"1e", std::errc(), 1},
      {"inf", std::errc(), 3},          {"nan", std::errc(), 3},           {".5", std::errc(), 2},
      {"+1", std::errc::invalid_argument, 0}, {" 1", std::errc::invalid_argument, 0}, {"\t1", std::errc::invalid_argument, 0},
      {"0x10", std::errc(), 1},         {"", std::errc::invalid_argument, 0}, {"x", std::errc::invalid_argument, 0},
      {"1e400", std::errc::result_out_of_range, 5},
  };
  for (const ReadCase& c : cases) {
    const std::string s = c.text;
    double ours = -1, theirs = -1;
    const auto r = FromCharsFloat(s.data(), s.data() + s.size(), ours);
    const auto t = std::from_chars(s.data(), s.data() + s.size(), theirs);
    EXPECT_EQ(r.ec, c.ec) << s;
    EXPECT_EQ(r.ptr - s.data(), c.consumed) << s;
    EXPECT_EQ(t.ec, c.ec) << s << " (the standard's own)";
    // NaN is unequal even to itself, so for "nan" just the error code and length are compared.
    if (r.ec == std::errc() && !std::isnan(ours)) {
      EXPECT_EQ(ours, theirs) << s;
    }
  }
  // The text need not end in a NUL: only [first, last) is read.
  const char digits[] = {'1', '2', '5'};
  // The 5 lies outside the range passed, so the result must be 12 and not 125.
  float f = 0;
  EXPECT_EQ(FromCharsFloat(digits, digits + 2, f).ptr, digits + 2);
  EXPECT_EQ(f, 12.0f);
  // A float reads the values beyond its range as out of range.
  const std::string big = "1e39";
  // The largest float is about 3.4e38; the same text would fit a double.
  EXPECT_EQ(FromCharsFloat(big.data(), big.data() + big.size(), f).ec, std::errc::result_out_of_range);
}

}  // namespace
}  // namespace fb::test
