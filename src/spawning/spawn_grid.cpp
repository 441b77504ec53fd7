/*
 * Builds the bands that the spawners search and picks a free one by random draws. The search
 * removes bands from a copy in candidates, so the grid stays whole for the next attempt.
 */
#include "spawning/spawn_grid.h"

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace fb {

std::vector<SpawnFloatRange> BuildVerticalGrid(float minZ, float maxZ, float bandWidth) {
  std::vector<SpawnFloatRange> grid;
  // A zero width would loop forever; a negative one never reaches maxZ.
  if (!(bandWidth > 0)) return grid;
  float start = minZ;
  float end = minZ + bandWidth;
  // A width too small to change minZ in float arithmetic would never advance, so it gives no bands
  // either.
  if (start == end || end > maxZ) return grid;
  for (;;) {
    // From -5 to 5 with width 3 this yields (-5,-2), (-2,1), (1,4) and the cut-off (4,5).
    grid.emplace_back(start, end);
    if (end == maxZ) break;
    start += bandWidth;
    end += bandWidth;
    if (end > maxZ) end = maxZ;
    if (start == end) break;
  }
  return grid;
}

glm::vec3 FindFreeBandPoint(const std::vector<SpawnFloatRange>& grid, const std::vector<float>& occupiedZ,
                            float minX, float maxX, float height, Random& random,
                            std::vector<SpawnFloatRange>& candidates, bool& success) {
  candidates.assign(grid.begin(), grid.end());
  success = false;
  SpawnFloatRange chosen(0, 0);
  while (!success && !candidates.empty()) {
    int index = random.Range(0, static_cast<int>(candidates.size()));
    chosen = candidates[static_cast<size_t>(index)];
    candidates.erase(candidates.begin() + index);
    bool occupied = false;
    for (float z : occupiedZ)
      if (chosen.IsInRange(z)) occupied = true;
    success = !occupied;
  }
  if (!success) return glm::vec3(0);
  float x = random.Range(minX, maxX);
  // The middle of the band: (-2,1) gives z = -0.5.
  return glm::vec3(x, height, chosen.start + (chosen.end - chosen.start) * 0.5f);
}

}  // namespace fb
