#pragma once
// One band of a spawn grid: a closed interval of z values. Adjacent bands share their edge,
// so a body standing exactly on that edge belongs to both.
#include <string>

namespace fb {

struct SpawnFloatRange {
  float start = 0;
  float end = 0;

  SpawnFloatRange() = default;
  SpawnFloatRange(float x, float y) : start(x), end(y) {}

  bool IsInRange(float z) const { return start <= z && z <= end; }
  // "(start,end)" with each number in its shortest round-trip form, e.g. "(-2,0)".
  std::string ToString() const;

  friend bool operator==(const SpawnFloatRange&, const SpawnFloatRange&) = default;
};

}  // namespace fb
