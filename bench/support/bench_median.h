#pragma once
// The median the benchmarks report of their repeated samples (milliseconds or microseconds, as
// the caller's samples are): the upper middle one, 0 of none. A median rather than a mean, so one
// sample disturbed by the machine's other work does not move the figure.
#include <algorithm>
#include <vector>

namespace fb::bench {

// The sample below which `fraction` of them lie (0.95: the 95th percentile), 0 of none: the
// slow frames a median hides.
inline double Percentile(std::vector<double> v, double fraction) {
  if (v.empty()) return 0;
  const auto k = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(v.size() - 1) + 0.5);
  std::nth_element(v.begin(), v.begin() + k, v.end());
  return v[static_cast<size_t>(k)];
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace fb::bench
