#pragma once
// The game's icon, drawn in code so no image file has to be found for the window to show it:
// a blade over an ice-blue disc on a night-blue rounded square. The window module sets it on
// the window; the build also writes it as a PNG for the desktop entry.
#include <cstdint>
#include <vector>

namespace fb {

// `size` x `size` RGBA pixels (straight alpha), the top row first.
std::vector<uint8_t> DrawGameIcon(int size);

}  // namespace fb
