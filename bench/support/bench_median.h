#pragma once
// The median the benchmarks report of their repeated samples (milliseconds or microseconds, as
// the caller's samples are): the upper middle one, 0 of none. A median rather than a mean, so one
// sample disturbed by the machine's other work does not move the figure.
#include <algorithm>
#include <vector>

namespace fb::bench {

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace fb::bench
