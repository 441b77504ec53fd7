#pragma once
// A seamless stereo loop mixed from placed voices without ever holding the whole piece in
// float: each placement (a voice for each side, a gain for each side, a start frame) is
// recorded, and the loop is mixed one block of frames at a time, twice: once to find its
// peak, once to scale it to a chosen peak and write 16-bit samples straight into the clip.
// Every sample sums its voices in the order they were placed, starting from zero, so the
// clip is bit for bit the one a whole-length float mix with the same scaling gives.
//
// A voice is a buffer, or a buffer heard through a few taps (an echo): each tap adds the
// buffer delayed and scaled, summed in tap order from zero, which is what mixing the taps into
// a buffer of their own gives, bit for bit, without keeping that buffer.
//
// Frames at AudioClip::SAMPLE_RATE. A voice that runs past the end of the loop continues at
// its start. The mix only points at the voice buffers: the caller keeps them alive and
// unchanged until Render returns. Memory in flight: three blocks of floats.
#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_synth.h"

namespace fb {

class StereoLoopMix {
 public:
  static constexpr size_t DEFAULT_BLOCK_FRAMES = 4096;

  static constexpr size_t MAX_TAPS = 3;

  struct Tap {
    size_t delayFrames;
    float gain;
  };
  struct Voice {
    const SoundSynth::Buffer* samples = nullptr;
    std::array<Tap, MAX_TAPS> taps{};
    size_t tapCount = 0;  // none: the samples as they are
    // Frames from the voice's start to the end of its last tap.
    size_t Length() const;
  };

  explicit StereoLoopMix(size_t frames, size_t blockFrames = DEFAULT_BLOCK_FRAMES);

  // Adds `left * gainLeft` and `right * gainRight` from `offsetFrames` on (modulo the length).
  void Place(const Voice& left, const Voice& right, float gainLeft, float gainRight, size_t offsetFrames);
  void Place(const SoundSynth::Buffer& left, const SoundSynth::Buffer& right, float gainLeft, float gainRight,
             size_t offsetFrames);

  // The interleaved 16-bit clip, scaled so that its largest magnitude is `peak` (silence stays
  // silent). With `stop` set before or during the mix, the clip comes back without samples.
  AudioClip Render(std::string name, float peak, const std::atomic<bool>* stop = nullptr) const;

  size_t Frames() const { return frames_; }

 private:
  struct Placement {
    Voice left, right;
    float gainLeft, gainRight;
    size_t offset;
  };
  // Sums every placement into the block of frames [begin, begin + left.size()); `scratch` is
  // as long as the block.
  void MixBlock(size_t begin, SoundSynth::Buffer& left, SoundSynth::Buffer& right, SoundSynth::Buffer& scratch) const;

  size_t frames_;
  size_t blockFrames_;
  std::vector<Placement> placements_;
};

}  // namespace fb
