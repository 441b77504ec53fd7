#include "platform/audio/stereo_loop_mix.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace fb {
namespace {

using Buffer = SoundSynth::Buffer;

// Uneven values, so a sample added at the wrong frame or twice shows.
Buffer Uneven(size_t n, float seed) {
  Buffer b(n);
  for (size_t i = 0; i < n; ++i) b[i] = std::sin(seed * static_cast<float>(i + 1)) * (0.3f + 0.01f * seed);
  return b;
}

using Voice = StereoLoopMix::Voice;

Voice Plain(const Buffer& b) {
  Voice v;
  v.samples = &b;
  return v;
}

Voice Echoed(const Buffer& b, std::initializer_list<StereoLoopMix::Tap> taps) {
  Voice v = Plain(b);
  for (const StereoLoopMix::Tap& t : taps) v.taps[v.tapCount++] = t;
  return v;
}

// A voice's taps mixed into a buffer of its own, the plain way.
Buffer Materialized(const Voice& v) {
  if (v.tapCount == 0) return *v.samples;
  Buffer out(v.Length(), 0.0f);
  for (size_t t = 0; t < v.tapCount; ++t) SoundSynth::MixInto(out, *v.samples, v.taps[t].gain, v.taps[t].delayFrames);
  return out;
}

struct Placed {
  Voice left, right;
  float gainLeft, gainRight;
  size_t offset;
};

// The same loop mixed the plain way: two float buffers of the whole length.
AudioClip WholeLengthMix(size_t frames, const std::vector<Placed>& placed, float peak) {
  Buffer left(frames, 0.0f), right(frames, 0.0f);
  for (const Placed& p : placed) {
    SoundSynth::MixInto(left, Materialized(p.left), p.gainLeft, p.offset, true);
    SoundSynth::MixInto(right, Materialized(p.right), p.gainRight, p.offset, true);
  }
  const float largest = std::max(SoundSynth::Peak(left), SoundSynth::Peak(right));
  if (largest > 0.0f) {
    SoundSynth::Gain(left, peak / largest);
    SoundSynth::Gain(right, peak / largest);
  }
  return SoundSynth::ToClip("whole", left, right);
}

TEST(StereoLoopMixTest, BlocksGiveTheWholeLengthMixBitForBit) {
  const Buffer shortVoice = Uneven(5, 1.3f), midVoice = Uneven(13, 2.7f), longVoice = Uneven(30, 0.9f), other = Uneven(13, 4.1f);
  // On a loop of 23 frames: notes inside, across the end, starting past the end, longer than
  // the loop itself, different voices on the two sides, echoes whose taps overlap and run
  // past the end, and several notes on the same frames.
  const Voice echoLeft = Echoed(shortVoice, {{0, 0.75f}, {3, 0.28f}, {6, 0.04f}});
  const Voice echoRight = Echoed(shortVoice, {{0, 1.0f}, {3, 0.08f}, {6, 0.14f}});
  const Voice lateEcho = Echoed(midVoice, {{2, 0.5f}, {9, 0.3f}});
  const std::vector<Placed> placed = {
      {Plain(shortVoice), Plain(shortVoice), 0.8f, 0.5f, 0}, {Plain(midVoice), Plain(other), 0.6f, 0.9f, 18},
      {Plain(shortVoice), Plain(shortVoice), 1.1f, 0.2f, 45}, {Plain(longVoice), Plain(longVoice), 0.4f, 0.7f, 7},
      {Plain(midVoice), Plain(midVoice), 0.3f, 0.3f, 3},      {echoLeft, echoRight, 0.9f, 0.9f, 14},
      {lateEcho, echoLeft, 0.7f, 0.6f, 20},
  };
  const size_t frames = 23;
  const AudioClip expected = WholeLengthMix(frames, placed, 0.7f);
  for (size_t block : {size_t{1}, size_t{4}, size_t{7}, size_t{23}, size_t{64}}) {
    StereoLoopMix mix(frames, block);
    for (const Placed& p : placed) mix.Place(p.left, p.right, p.gainLeft, p.gainRight, p.offset);
    const AudioClip clip = mix.Render("loop", 0.7f);
    EXPECT_EQ(clip.name, "loop");
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.samples, expected.samples) << "blocks of " << block;
  }
}

TEST(StereoLoopMixTest, SilenceStaysSilentAndAStopGivesNoSamples) {
  const StereoLoopMix empty(10, 4);
  EXPECT_EQ(empty.Render("quiet", 0.7f).samples, std::vector<int16_t>(20, 0));

  const Buffer voice = Uneven(8, 1.7f);
  StereoLoopMix mix(10, 4);
  mix.Place(voice, voice, 1.0f, 1.0f, 2);
  std::atomic<bool> stop{true};
  const AudioClip stopped = mix.Render("stopped", 0.7f, &stop);
  EXPECT_EQ(stopped.name, "stopped");
  EXPECT_EQ(stopped.channels, 2);
  EXPECT_TRUE(stopped.IsEmpty());
}

}  // namespace
}  // namespace fb
