#pragma once
// A sound held in memory: 16-bit signed PCM at 44100 frames per second, mono or stereo.
// Stereo samples are interleaved left, right. A clip shares its samples (copies of a clip are
// cheap); a device keeps a share of what it plays, so a clip may be destroyed after it has
// been played.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/sample_buffer.h"

namespace fb {

struct AudioClip {
  static constexpr int SAMPLE_RATE = 44100;

  std::string name;
  int channels = 1;  // 1 = mono, 2 = interleaved stereo
  SampleBuffer samples;

  size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double LengthSeconds() const { return static_cast<double>(FrameCount()) / SAMPLE_RATE; }
  bool IsEmpty() const { return samples.empty(); }
};

}  // namespace fb
