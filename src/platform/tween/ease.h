#pragma once
// Easing curves for tweens: each maps progress 0..1 to an eased fraction (0 at 0, 1 at 1;
// BounceOut overshoots nothing but bounces back below 1 before settling).
#include <cstdint>

namespace fb {

enum class Ease : uint8_t { Linear, QuadIn, QuadOut, QuadInOut, BounceOut };

// The eased value between `from` and `to` at progress `t` (clamped to 0..1).
float EaseValue(Ease ease, float from, float to, float t);

}  // namespace fb
