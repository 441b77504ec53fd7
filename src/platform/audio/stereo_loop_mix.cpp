/*
 * Mixes looped stereo music block by block from a list of placements. Place only records voices,
 * gains and offsets; Render does the work, running MixBlock over the whole loop once to measure
 * the peak and again to write samples. MixBlock clears the block and adds each placement through
 * AddVoice, which cuts a voice into runs along the loop and passes the parts inside the block to
 * AddFrames. Both passes must see the same voice data, or the measured peak no longer fits what is
 * written.
 */
#include "platform/audio/stereo_loop_mix.h"

#include <algorithm>
#include <cassert>

namespace fb {

namespace {

using Buffer = SoundSynth::Buffer;

// Adds the voice's frames [first, first + n) times `gain` to out[0..n); `scratch` holds at
// least n floats.
void AddFrames(float* out, const StereoLoopMix::Voice& voice, size_t first, size_t n, float gain, float* scratch) {
  const Buffer& src = *voice.samples;
  if (voice.tapCount == 0) {
    for (size_t j = 0; j < n; ++j) out[j] += src[first + j] * gain;
    return;
  }
  // Taps are summed apart and scaled afterwards because float addition depends on order; adding
  // them straight to out could change the last bits.
  std::fill(scratch, scratch + n, 0.0f);
  for (size_t t = 0; t < voice.tapCount; ++t) {
    const StereoLoopMix::Tap& tap = voice.taps[t];
    // Voice frame k hears source frame k - delay, where that exists.
    const size_t from = std::max(first, tap.delayFrames), to = std::min(first + n, tap.delayFrames + src.size());
    for (size_t k = from; k < to; ++k) scratch[k - first] += src[k - tap.delayFrames] * tap.gain;
  }
  for (size_t j = 0; j < n; ++j) out[j] += scratch[j] * gain;
}

// Adds voice frame i times `gain` at loop frame (offset + i) mod frames, for the loop frames
// inside the block [begin, begin + block.size()).
void AddVoice(Buffer& block, size_t begin, size_t frames, const StereoLoopMix::Voice& voice, float gain, size_t offset,
              Buffer& scratch) {
  const size_t end = begin + block.size(), length = voice.Length();
  // The voice lies along the loop as runs, each from `pos` to at most the loop's end.
  size_t i = 0, pos = offset % frames;
  // In a 100-frame loop, a 250-frame voice at offset 90 gives runs of 10, 100, 100 and 40 frames;
  // all but the first start at loop frame 0.
  while (i < length) {
    const size_t run = std::min(length - i, frames - pos);
    const size_t from = std::max(pos, begin), to = std::min(pos + run, end);
    // The overlap starts from - pos frames into the run: a run at 90 met by a block beginning at
    // 96 is read from voice frame i + 6.
    if (from < to) AddFrames(block.data() + (from - begin), voice, i + (from - pos), to - from, gain, scratch.data());
    i += run;
    pos = 0;
  }
}

}  // namespace

size_t StereoLoopMix::Voice::Length() const {
  size_t longest = tapCount == 0 ? samples->size() : 0;
  for (size_t t = 0; t < tapCount; ++t) longest = std::max(longest, taps[t].delayFrames + samples->size());
  return longest;
}

StereoLoopMix::StereoLoopMix(size_t frames, size_t blockFrames) : frames_(frames), blockFrames_(blockFrames) {
  assert(blockFrames_ > 0 && "a loop is mixed in blocks of at least one frame");
}

void StereoLoopMix::Place(const Voice& left, const Voice& right, float gainLeft, float gainRight, size_t offsetFrames) {
  assert(left.samples && right.samples && left.tapCount <= MAX_TAPS && right.tapCount <= MAX_TAPS &&
         "a voice needs its samples and at most MAX_TAPS taps");
  // The Voice structs are copied, so the locals in the other overload may go out of scope, but
  // their sample pointers still refer to the caller's buffers.
  placements_.push_back({left, right, gainLeft, gainRight, offsetFrames});
}

void StereoLoopMix::Place(const Buffer& left, const Buffer& right, float gainLeft, float gainRight, size_t offsetFrames) {
  Voice l, r;
  l.samples = &left;
  r.samples = &right;
  Place(l, r, gainLeft, gainRight, offsetFrames);
}

void StereoLoopMix::MixBlock(size_t begin, Buffer& left, Buffer& right, Buffer& scratch) const {
  std::fill(left.begin(), left.end(), 0.0f);
  std::fill(right.begin(), right.end(), 0.0f);
  for (const Placement& p : placements_) {
    AddVoice(left, begin, frames_, p.left, p.gainLeft, p.offset, scratch);
    AddVoice(right, begin, frames_, p.right, p.gainRight, p.offset, scratch);
  }
}

AudioClip StereoLoopMix::Render(std::string name, float peak, const std::atomic<bool>* stop) const {
  AudioClip clip;
  clip.name = std::move(name);
  clip.channels = 2;
  auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  Buffer left, right, scratch(blockFrames_);
  auto block = [&](size_t begin) {
    // The last block may be short: 10000 frames in blocks of 4096 give 4096, 4096 and 1808.
    const size_t n = std::min(blockFrames_, frames_ - begin);
    left.resize(n);
    right.resize(n);
    MixBlock(begin, left, right, scratch);
  };

  float largest = 0.0f;
  for (size_t begin = 0; begin < frames_; begin += blockFrames_) {
    if (stopped()) return clip;
    block(begin);
    // One peak covers both sides, so scaling keeps the left-right balance.
    largest = std::max({largest, SoundSynth::Peak(left), SoundSynth::Peak(right)});
  }
  const float gain = largest > 0.0f ? peak / largest : 1.0f;

  clip.samples.resize(2 * frames_);
  for (size_t begin = 0; begin < frames_; begin += blockFrames_) {
    if (stopped()) {
      // Samples written so far are dropped, so a stopped render never returns a partly filled
      // loop.
      clip.samples = {};
      return clip;
    }
    block(begin);
    // Fetching the pointer once per block avoids a sharing check on every sample written.
    int16_t* out = clip.samples.data() + 2 * begin;
    for (size_t i = 0; i < left.size(); ++i) {
      out[2 * i] = SoundSynth::ToPcm(largest > 0.0f ? left[i] * gain : left[i]);
      out[2 * i + 1] = SoundSynth::ToPcm(largest > 0.0f ? right[i] * gain : right[i]);
    }
  }
  return clip;
}

}  // namespace fb
