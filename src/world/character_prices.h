#pragma once
// What the shop asks for each character, in gold: read by the character menu, which sells
// them, and by the campaign's rules, which check that a few wins around each offer pay for it.
#include <array>

namespace fb {

// Gold prices of the ten characters by shop index, rising with the level that offers each one
// (1, 2, 5, 10, 15, 20, 30, 40, 50) so that a few wins around it pay for it.
inline constexpr std::array<int, 10> CHARACTER_PRICES{0, 150, 300, 600, 1000, 1500, 2000, 3000, 4000, 5000};

}  // namespace fb
