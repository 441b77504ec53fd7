#pragma once
// The campaign's curve as a picture: the share of rounds each player won on every level, one
// line per player over the 60 levels and 16 challenges, drawn into RGBA pixels (rows top
// first) that the probe writes as a PNG.
#include <cstdint>
#include <vector>

#include "probe/campaign_play.h"

namespace fb::probe {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top first
};

// The screen player in blue, the aimed player in green, the one-trick players in orange and
// the random swiper in red, 0 to 100 % up, levels along; the challenges on a shaded ground.
Picture CurvePlot(const std::vector<LevelPlay>& levels);

}  // namespace fb::probe
