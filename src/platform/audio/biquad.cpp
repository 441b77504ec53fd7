/*
 * Computes the filter coefficients that Process applies to each sample, leaving the stored state
 * untouched.
 */
#include "platform/audio/biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_clip.h"

namespace fb {

void Biquad::Set(Kind kind, double freqHz, double q) {
  // The ceiling is 0.45 * 44100 = 19845 Hz, just below half the sample rate.
  const double nyquistSafe = 0.45 * AudioClip::SAMPLE_RATE;
  const double f = std::clamp(freqHz, 10.0, nyquistSafe);
  const double w = 2.0 * std::numbers::pi * f / AudioClip::SAMPLE_RATE;
  const double cw = std::cos(w);
  // The floor on q keeps the division finite when q is zero or negative.
  const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
  const double a0 = 1.0 + alpha;
  double b0 = 0, b1 = 0, b2 = 0;
  switch (kind) {
    case Kind::LOW_PASS:
      b0 = (1.0 - cw) / 2.0;
      b1 = 1.0 - cw;
      b2 = b0;
      break;
    case Kind::HIGH_PASS:
      b0 = (1.0 + cw) / 2.0;
      b1 = -(1.0 + cw);
      b2 = b0;
      break;
    case Kind::BAND_PASS:  // unity gain at the centre frequency
      b0 = alpha;
      b1 = 0.0;
      b2 = -alpha;
      break;
  }
  // Dividing by a0 here spares Process that division on each sample.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0 * cw / a0;
  a2_ = (1.0 - alpha) / a0;
}

}  // namespace fb
