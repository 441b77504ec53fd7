/*
 * Measures what the synthesis functions produce instead of comparing it with stored sound: zero
 * crossings give the frequency, and RMS gives loudness and filter gain. Generators return float
 * buffers, filters and envelopes change them in place, and ToClip turns the result into 16-bit
 * samples. Noise comes from a seeded SoundSynth object, while the other operations need no object.
 */
#include "platform/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace fb {
namespace {

using Buffer = SoundSynth::Buffer;
using Kind = Biquad::Kind;
using Wave = SoundSynth::Wave;

// Counts sign changes within [from, to). Zero counts as positive, so a sample of exactly 0 between
// two signs adds one crossing, not two.
int ZeroCrossings(const Buffer& b, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (b[i - 1] < 0.0f) != (b[i] < 0.0f);
  return n;
}

// The range is [from, to) and must not be empty, as the sum is divided by its length.
double RmsOf(const Buffer& b, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(b[i]) * b[i];
  return std::sqrt(sum / double(to - from));
}

TEST(SoundSynthTest, EveryWaveformRunsAtItsFrequency) {
  for (Wave wave : {Wave::SINE, Wave::SAW, Wave::SQUARE, Wave::TRIANGLE}) {
    const Buffer b = SoundSynth::Tone(wave, 440.0, 1.0);
    ASSERT_EQ(b.size(), 44100u);
    // Each waveform crosses zero twice per cycle.
    EXPECT_NEAR(ZeroCrossings(b, 0, b.size()), 880, 3) << "wave " << int(wave);
    EXPECT_LE(SoundSynth::Peak(b), 1.2f) << "wave " << int(wave);
    EXPECT_GE(SoundSynth::Peak(b), 0.9f) << "wave " << int(wave);
  }
}

TEST(SoundSynthTest, SweepGlidesBetweenItsEndFrequencies) {
  const Buffer b = SoundSynth::Sweep(Wave::SINE, 2000.0, 250.0, 1.0);
  // A tenth of the buffer lasts 0.1 s, so 360 crossings read as 360 / 0.1 / 2 = 1800 Hz.
  const size_t tenth = b.size() / 10;
  // The first and last tenths run near 2000 * (2000/250)^-0.05 and 250 * 8^0.05 Hz.
  EXPECT_NEAR(ZeroCrossings(b, 0, tenth) / 0.1 / 2, 1800, 120);
  // This end tells an exponential glide from a linear one. A linear glide would average about 337
  // Hz here, outside 278 ± 40, yet its 1912 Hz in the first tenth would still pass the check
  // above.
  EXPECT_NEAR(ZeroCrossings(b, b.size() - tenth, b.size()) / 0.1 / 2, 278, 40);
}

TEST(SoundSynthTest, FiltersPassAndStopTheRightBands) {
  struct Case {
    const char* what;
    std::function<void(Buffer&)> filter;
    double toneHz;
    double minGain, maxGain;
  };
  // The stop limits fit the filter orders. In theory a second-order low-pass at 1000 Hz leaves
  // about (1/8)² = 0.016 of an 8000 Hz tone, under 0.03. A one-pole at 500 Hz leaves about
  // 500/10000 = 0.05 of a 10000 Hz tone, so its limit is looser.
  const Case cases[] = {
      {"low-pass passes lows", [](Buffer& b) { SoundSynth::Filter(b, Kind::LOW_PASS, 1000, 0.707); }, 100, 0.95, 1.05},
      {"low-pass stops highs", [](Buffer& b) { SoundSynth::Filter(b, Kind::LOW_PASS, 1000, 0.707); }, 8000, 0.0, 0.03},
      {"high-pass stops lows", [](Buffer& b) { SoundSynth::Filter(b, Kind::HIGH_PASS, 1000, 0.707); }, 100, 0.0, 0.03},
      {"high-pass passes highs", [](Buffer& b) { SoundSynth::Filter(b, Kind::HIGH_PASS, 1000, 0.707); }, 8000, 0.95, 1.05},
      {"band-pass passes its centre", [](Buffer& b) { SoundSynth::Filter(b, Kind::BAND_PASS, 1000, 2.0); }, 1000, 0.95, 1.05},
      {"band-pass stops below", [](Buffer& b) { SoundSynth::Filter(b, Kind::BAND_PASS, 1000, 2.0); }, 100, 0.0, 0.06},
      {"band-pass stops above", [](Buffer& b) { SoundSynth::Filter(b, Kind::BAND_PASS, 1000, 2.0); }, 8000, 0.0, 0.06},
      {"one-pole low-pass passes lows", [](Buffer& b) { SoundSynth::OnePoleLowPass(b, 500); }, 50, 0.95, 1.01},
      {"one-pole low-pass stops highs", [](Buffer& b) { SoundSynth::OnePoleLowPass(b, 500); }, 10000, 0.0, 0.08},
      {"one-pole high-pass stops lows", [](Buffer& b) { SoundSynth::OnePoleHighPass(b, 500); }, 50, 0.0, 0.12},
      {"one-pole high-pass passes highs", [](Buffer& b) { SoundSynth::OnePoleHighPass(b, 500); }, 10000, 0.95, 1.01},
  };
  for (const Case& c : cases) {
    // A full-scale sine has an RMS of sqrt(0.5); dividing by that makes an untouched tone read as
    // a gain of 1.
    Buffer b = SoundSynth::Tone(Wave::SINE, c.toneHz, 0.5);
    c.filter(b);
    // Skip the first half so the filter's start-up transient does not count.
    const double gain = RmsOf(b, b.size() / 2, b.size()) / std::sqrt(0.5);
    EXPECT_GE(gain, c.minGain) << c.what;
    EXPECT_LE(gain, c.maxGain) << c.what;
  }
}

TEST(SoundSynthTest, SweptFilterFollowsItsCurve) {
  // A 500 Hz tone through a band-pass swept one way and then the other: it passes while the
  // centre is near 500 Hz and is stopped while the centre is far above.
  for (bool rising : {true, false}) {
    Buffer b = SoundSynth::Tone(Wave::SINE, 500.0, 1.0);
    SoundSynth::FilterSweep(b, Kind::BAND_PASS, rising ? SoundSynth::ExpGlide(500, 8000) : SoundSynth::ExpGlide(8000, 500), 2.0);
    const size_t tenth = b.size() / 10;
    // Starts 0.05 s in, to leave out the filter's start-up.
    const double first = RmsOf(b, tenth / 2, tenth) / std::sqrt(0.5);
    const double last = RmsOf(b, b.size() - tenth, b.size()) / std::sqrt(0.5);
    EXPECT_GT(rising ? first : last, 0.6) << (rising ? "rising" : "falling");
    EXPECT_LT(rising ? last : first, 0.1) << (rising ? "rising" : "falling");
  }
}

TEST(SoundSynthTest, NoiseIsSeededAndUnbiased) {
  SoundSynth a(7), b(7), c(8);
  const Buffer na = a.WhiteNoise(0.5), nb = b.WhiteNoise(0.5), nc = c.WhiteNoise(0.5);
  EXPECT_EQ(na, nb);
  EXPECT_NE(na, nc);
  double mean = 0;
  for (float s : na) {
    ASSERT_GE(s, -1.0f);
    // The range is half-open: -1 may occur, 1 may not.
    ASSERT_LT(s, 1.0f);
    mean += s;
  }
  // For 22050 uniform samples the mean strays by about 0.004, so 0.02 is a wide margin, and the
  // fixed seed makes the result repeatable.
  EXPECT_NEAR(mean / double(na.size()), 0.0, 0.02);
  EXPECT_NEAR(SoundSynth::Rms(na), 1.0 / std::sqrt(3.0), 0.02);  // uniform distribution
}

TEST(SoundSynthTest, PinkNoiseCarriesMoreOfItsEnergyLowThanWhiteNoise) {
  SoundSynth synth(11);
  // Takes the buffer by value because Filter works in place, and measures the full RMS before
  // filtering.
  auto lowShare = [](Buffer b) {
    const double all = SoundSynth::Rms(b);
    SoundSynth::Filter(b, Kind::LOW_PASS, 500, 0.707);
    return SoundSynth::Rms(b) / all;
  };
  const double white = lowShare(synth.WhiteNoise(1.0));
  const double pink = lowShare(synth.PinkNoise(1.0));
  // These are RMS ratios, so a factor of 2 means four times the share of energy.
  EXPECT_GT(pink, 2.0 * white);
}

TEST(SoundSynthTest, EnvelopesHaveTheirShape) {
  Buffer adsr(SoundSynth::Frames(1.0), 1.0f);
  // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s ending with the buffer. So 0.15 s
  // is halfway down from 1 to 0.5, giving 0.75, and 0.9 s is halfway through the release from 0.5,
  // giving 0.25.
  SoundSynth::ApplyAdsr(adsr, {0.1, 0.1, 0.5, 0.2});
  auto at = [](const Buffer& b, double t) { return b[SoundSynth::Frames(t)]; };
  EXPECT_NEAR(at(adsr, 0.0), 0.0, 1e-6);
  EXPECT_NEAR(at(adsr, 0.05), 0.5, 0.01);
  EXPECT_NEAR(at(adsr, 0.1), 1.0, 0.01);
  EXPECT_NEAR(at(adsr, 0.15), 0.75, 0.01);
  EXPECT_NEAR(at(adsr, 0.5), 0.5, 0.01);
  EXPECT_NEAR(at(adsr, 0.9), 0.25, 0.01);
  EXPECT_NEAR(adsr.back(), 0.0, 0.01);

  // A release longer than the note starts from wherever the attack got to, with no jump.
  Buffer shortNote(SoundSynth::Frames(0.1), 1.0f);
  SoundSynth::ApplyAdsr(shortNote, {0.2, 0.1, 0.5, 0.15});
  float worstStep = 0;
  for (size_t i = 1; i < shortNote.size(); ++i) worstStep = std::max(worstStep, std::fabs(shortNote[i] - shortNote[i - 1]));
  // The 0.2 s attack climbs only about 0.0001 per sample, so a jump at the start of the release
  // would stand out against this limit.
  EXPECT_LT(worstStep, 0.001f);

  Buffer decay(SoundSynth::Frames(1.0), 1.0f);
  // The 0.5 s decay is counted from the end of the 0.01 s attack, which is why -60 dB is expected
  // at 0.51 s.
  SoundSynth::ApplyExpDecay(decay, 0.01, 0.5);
  EXPECT_NEAR(at(decay, 0.01), 1.0, 0.01);
  EXPECT_NEAR(at(decay, 0.51), 0.001, 0.0002);  // -60 dB at the decay time
}

TEST(SoundSynthTest, MixIntoGrowsOrWraps) {
  const Buffer ones(4, 1.0f);
  Buffer grown(10, 0.0f);
  // Four samples placed at offset 8 need 12, so the buffer of 10 grows.
  SoundSynth::MixInto(grown, ones, 0.5f, 8);
  ASSERT_EQ(grown.size(), 12u);
  EXPECT_EQ(grown[7], 0.0f);
  EXPECT_EQ(grown[8], 0.5f);
  EXPECT_EQ(grown[11], 0.5f);

  Buffer loop(10, 0.0f);
  // Offset 18 in a buffer of 10 lands on 8, so the ones fill 8 and 9 and carry on at 0 and 1, with
  // the size unchanged.
  SoundSynth::MixInto(loop, ones, 1.0f, 18, true);  // offsets beyond the end wrap as well
  ASSERT_EQ(loop.size(), 10u);
  const Buffer expected = {1, 1, 0, 0, 0, 0, 0, 0, 1, 1};
  EXPECT_EQ(loop, expected);
}

TEST(SoundSynthTest, ToClipClampsAndDropsNaN) {
  const Buffer mono = {0.0f, 0.5f, 1.5f, -2.0f, std::numeric_limits<float>::quiet_NaN()};
  const AudioClip clip = SoundSynth::ToClip("test", mono);
  EXPECT_EQ(clip.channels, 1);
  // The scale is 32767 both ways: 0.5 gives 16383.5, rounded up to 16384, and -2 is clamped to -1,
  // giving -32767 and not -32768.
  const std::vector<int16_t> expected = {0, 16384, 32767, -32767, 0};
  EXPECT_EQ(clip.samples, expected);

  // The right channel is one sample short and is filled up with silence.
  const AudioClip stereo = SoundSynth::ToClip("stereo", Buffer{1.0f, 1.0f}, Buffer{-1.0f});
  EXPECT_EQ(stereo.channels, 2);
  EXPECT_EQ(stereo.FrameCount(), 2u);
  const std::vector<int16_t> interleaved = {32767, -32767, 32767, 0};
  EXPECT_EQ(stereo.samples, interleaved);
}

TEST(SoundSynthTest, NormalizeAndFades) {
  Buffer b = {0.0f, 0.25f, -0.5f, 0.1f};
  // The peak is taken by magnitude, here the -0.5, so everything is scaled by 0.8 / 0.5 = 1.6.
  SoundSynth::Normalize(b, 0.8f);
  EXPECT_FLOAT_EQ(SoundSynth::Peak(b), 0.8f);
  Buffer silence(8, 0.0f);
  // Silence has a peak of 0 and no gain could raise it; it has to stay silent rather than turn
  // into NaN.
  SoundSynth::Normalize(silence, 1.0f);
  EXPECT_EQ(SoundSynth::Peak(silence), 0.0f);

  Buffer flat(SoundSynth::Frames(0.1), 1.0f);
  SoundSynth::FadeEdges(flat, 0.01, 0.02);
  EXPECT_EQ(flat.front(), 0.0f);
  EXPECT_EQ(flat.back(), 0.0f);
  // Halfway through the 0.01 s fade-in the gain is one half; 0.05 s lies between both fades and
  // must be left exactly as it was.
  EXPECT_NEAR(flat[SoundSynth::Frames(0.005)], 0.5f, 0.01f);
  EXPECT_EQ(flat[SoundSynth::Frames(0.05)], 1.0f);
}

}  // namespace
}  // namespace fb
