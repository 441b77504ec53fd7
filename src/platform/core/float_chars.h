#pragma once
// Floating-point text in the shape of std::from_chars and std::to_chars (their plain overloads),
// for a standard library without them (the web build's: see platform/web_compat/charconv).
// FromCharsFloat reads fixed or scientific decimal, "inf" and "nan", with no leading white
// space, '+' or hexadecimal, through strtod on a bounded copy (so the text need not end in a
// NUL; at most 127 characters are looked at). ToCharsFloat writes the shortest text that reads
// back as the same value, fixed or scientific whichever is shorter (fixed on a tie).
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fb {

template <class T>
std::from_chars_result FromCharsFloat(const char* first, const char* last, T& value) {
  // strtod also takes leading spaces, a '+' and hexadecimal ("0x"), which from_chars does not:
  // it refuses the first two and reads "0x1" as the 0 alone.
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || std::isspace(static_cast<unsigned char>(*p)) || *p == '+') return {first, std::errc::invalid_argument};
  const bool hex = *p == '0' && last - p > 1 && (p[1] == 'x' || p[1] == 'X');
  char buf[128];
  size_t n = static_cast<size_t>(last - first) < sizeof buf - 1 ? static_cast<size_t>(last - first) : sizeof buf - 1;
  if (hex) n = static_cast<size_t>(p - first) + 1;
  memcpy(buf, first, n);
  buf[n] = '\0';
  char* end = nullptr;
  errno = 0;
  const double d = strtod(buf, &end);
  if (end == buf) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - buf);
  if (errno == ERANGE || (std::isfinite(d) && !std::isfinite(static_cast<T>(d)))) return {stop, std::errc::result_out_of_range};
  value = static_cast<T>(d);
  return {stop, std::errc()};
}

template <class T>
std::to_chars_result ToCharsFloat(char* first, char* last, T value) {
  char out[64];
  size_t n = 0;
  if (std::isnan(value)) {
    n = static_cast<size_t>(snprintf(out, sizeof out, "%snan", std::signbit(value) ? "-" : ""));
  } else if (std::isinf(value)) {
    n = static_cast<size_t>(snprintf(out, sizeof out, "%sinf", value < 0 ? "-" : ""));
  } else if (value == 0) {
    n = static_cast<size_t>(snprintf(out, sizeof out, "%s0", std::signbit(value) ? "-" : ""));
  } else {
    // The fewest significant digits that read back as `value`.
    constexpr int MAX_DIGITS = sizeof(T) == 4 ? 9 : 17;
    char sci[40];
    int digits = 1;
    for (;; ++digits) {
      snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
      if (digits == MAX_DIGITS || static_cast<T>(strtod(sci, nullptr)) == value) break;
    }
    // sci is "-d.ddde+XX": take the sign, the digits and the exponent apart.
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) ++p;
    char ds[20] = {};
    int nd = 0;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') ds[nd++] = *p;
    const int exp10 = atoi(p + 1);
    char fixed[64], scientific[40];
    size_t nf = 0, ns = 0;
    if (negative) fixed[nf++] = scientific[ns++] = '-';
    scientific[ns++] = ds[0];
    if (nd > 1) {
      scientific[ns++] = '.';
      for (int i = 1; i < nd; ++i) scientific[ns++] = ds[i];
    }
    ns += static_cast<size_t>(snprintf(scientific + ns, sizeof scientific - ns, "e%c%02d", exp10 < 0 ? '-' : '+',
                                       exp10 < 0 ? -exp10 : exp10));
    if (exp10 < 0) {
      fixed[nf++] = '0';
      fixed[nf++] = '.';
      for (int i = 0; i < -exp10 - 1 && nf < sizeof fixed - 24; ++i) fixed[nf++] = '0';
      for (int i = 0; i < nd; ++i) fixed[nf++] = ds[i];
    } else {
      for (int i = 0; i <= exp10 || i < nd; ++i) {
        if (i == exp10 + 1) fixed[nf++] = '.';
        fixed[nf++] = i < nd ? ds[i] : '0';
        if (nf >= sizeof fixed - 2) break;
      }
    }
    const bool useFixed = nf <= ns;
    n = useFixed ? nf : ns;
    memcpy(out, useFixed ? fixed : scientific, n);
  }
  if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
  memcpy(first, out, n);
  return {first + n, std::errc()};
}


}  // namespace fb
