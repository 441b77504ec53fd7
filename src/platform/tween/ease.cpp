/*
 * Clamps progress, returns the exact endpoints at 0 and 1, and hands everything between to the
 * tweeny curve chosen by the enum.
 */
#include "platform/tween/ease.h"

#include <algorithm>

#include <tweeny/tweeny.h>

namespace fb {

float EaseValue(Ease ease, float from, float to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The ends are exact whatever the curve's rounding.
  if (t <= 0) return from;
  if (t >= 1) return to;
  switch (ease) {
    case Ease::Linear:
      return tweeny::easing::linear.run(t, from, to);
    case Ease::QuadIn:
      return tweeny::easing::quadraticIn.run(t, from, to);
    case Ease::QuadOut:
      return tweeny::easing::quadraticOut.run(t, from, to);
    case Ease::QuadInOut:
      return tweeny::easing::quadraticInOut.run(t, from, to);
    case Ease::BounceOut:
      return tweeny::easing::bounceOut.run(t, from, to);
  }
  // Reached only by a value outside the listed enumerators, which then jumps to the target.
  return to;
}

}  // namespace fb
