#pragma once
// The render layers of the main scene's figures that the main camera must not see: each is
// drawn by a camera of its own (the world's main camera leaves them out, the screens draw them).
namespace fb {

// The swipe preview's figure and its own camera.
inline constexpr int SWIPER_LAYER = 20;

// The character menu's show figure, seen by its stage camera only.
inline constexpr int SHOWCASE_LAYER = 21;

}  // namespace fb
