#pragma once
// The last stage of the mix bus: a peak limiter on the device's 16-bit interleaved stereo
// output, block by block, in place. The channels are mixed `headroom` below their own level so
// that the sum of many loud sounds rarely saturates; the limiter gives that gain back
// (`makeup`) as long as the result stays below `ceiling` (a fraction of full scale), and
// otherwise lowers it at once for the whole block, both channels together. The gain then
// recovers over `releaseSeconds`. Whatever comes in, no sample leaves at or above the ceiling.
//
// Owned by the mixer device and run on the sound thread only.
#include <cstddef>
#include <cstdint>

namespace fb {

class MixLimiter {
 public:
  MixLimiter(float ceiling, float makeup, float releaseSeconds, int sampleRate);

  // `samples` holds `frames` stereo frames (left, right).
  void Process(int16_t* samples, size_t frames);
  // The gain applied to the last sample (1 = unchanged).
  float Gain() const { return gain_; }
  int16_t CeilingSample() const { return ceilingSample_; }

 private:
  float makeup_;
  float releasePerFrame_;  // the fraction of the distance to the makeup gain kept per frame
  int16_t ceilingSample_;
  float gain_;
};

}  // namespace fb
