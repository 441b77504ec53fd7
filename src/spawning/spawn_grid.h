#pragma once
// The spawn grid shared by the arena and idle spawners: the arena's depth cut into bands of
// equal width, and the search for a band that no listed body stands in.
#include <vector>

#include <glm/glm.hpp>

#include "spawning/float_range.h"

namespace fb {

class Random;

// Bands of width `bandWidth` from `minZ` upwards; the last one ends exactly at `maxZ`
// (narrower when the depth is not a whole multiple). Empty when the first band would pass
// `maxZ` or the width is zero. The width must be positive.
std::vector<SpawnFloatRange> BuildVerticalGrid(float minZ, float maxZ, float bandWidth);

// Tries the bands in a random order, each once, and picks the first one whose interval holds
// none of `occupiedZ`. Draws one index per band tried, then x in [minX, maxX]. On failure
// returns (0, 0, 0) with `success` false. `candidates` is scratch storage, reused between
// calls so an attempt allocates nothing once it has grown.
glm::vec3 FindFreeBandPoint(const std::vector<SpawnFloatRange>& grid, const std::vector<float>& occupiedZ,
                            float minX, float maxX, float height, Random& random,
                            std::vector<SpawnFloatRange>& candidates, bool& success);

// The arena's spawn interval schedule: the interval that holds `secondsSinceStart` after
// spawning began (10.0 at the start, 1.0 from 150 s on).
struct SpawnIntervalStep {
  float after;
  float interval;
};
inline constexpr SpawnIntervalStep SPAWN_INTERVAL_SCHEDULE[] = {
    {0.0f, 10.0f}, {15.0f, 8.0f}, {30.0f, 6.0f}, {45.0f, 5.0f},
    {60.0f, 4.0f}, {75.0f, 3.0f}, {105.0f, 2.0f}, {150.0f, 1.0f},
};

}  // namespace fb
