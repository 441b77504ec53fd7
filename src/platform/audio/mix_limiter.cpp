/*
 * Finds the peak of each block, derives the highest gain that block can take, then scales it with
 * a gain that drops at once but climbs frame by frame, carried in gain_ from one call to the next.
 */
#include "platform/audio/mix_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"

namespace fb {

// Over releaseSeconds the gap to the makeup gain shrinks to 1/e, about 37%.
MixLimiter::MixLimiter(float ceiling, float makeup, float releaseSeconds, int sampleRate)
    : makeup_(makeup),
      releasePerFrame_(std::exp(-1.0f / (std::max(releaseSeconds, 1e-4f) * static_cast<float>(sampleRate)))),
      ceilingSample_(static_cast<int16_t>(std::clamp(ceiling, 0.0f, 0.999f) * 32767.0f)),
      gain_(makeup) {
  FB_ASSERT(makeup > 0 && sampleRate > 0, "MixLimiter needs a positive makeup gain and sample rate");
}

void MixLimiter::Process(int16_t* samples, size_t frames) {
  int peak = 0;
  // Widened to int because -32768 has no positive 16-bit counterpart.
  for (size_t i = 0; i < frames * 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  // The most the block may be raised without passing the ceiling.
  const float allowed = peak > 0 ? static_cast<float>(ceilingSample_) / static_cast<float>(peak) : makeup_;
  // With a ceiling of 29162 and a makeup of 2, a peak of 20000 gives about 1.46.
  const float target = std::min(makeup_, allowed);
  if (target < gain_) gain_ = target;
  const float ceiling = static_cast<float>(ceilingSample_);
  for (size_t f = 0; f < frames; ++f) {
    // Recovering towards the makeup gain, never past what this block allows.
    gain_ = std::min(target, makeup_ - (makeup_ - gain_) * releasePerFrame_);
    for (int c = 0; c < 2; ++c) {
      int16_t& s = samples[f * 2 + static_cast<size_t>(c)];
      // Float rounding could carry the peak just past the ceiling; the clamp keeps the bound
      // exact.
      const float v = std::clamp(static_cast<float>(s) * gain_, -ceiling, ceiling);
      s = static_cast<int16_t>(std::lround(v));
    }
  }
}

}  // namespace fb
