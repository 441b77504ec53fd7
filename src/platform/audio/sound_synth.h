#pragma once
// A small synthesizer for building sounds in code: noise, tones, pitch sweeps, envelopes,
// filters and mixing on float buffers (mono, nominal range -1..1, AudioClip::SAMPLE_RATE
// frames per second). ToClip turns a finished buffer into a 16-bit AudioClip.
//
// Everything random comes from the synth's own seeded generator, so the same seed and the
// same calls give bit-identical sounds on every machine. Building allocates freely; it is
// done once at start-up, never per frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/biquad.h"

namespace fb {

class SoundSynth {
 public:
  using Buffer = std::vector<float>;
  // Maps a position 0..1 through the buffer to a value (a frequency in Hz, for example).
  using Curve = std::function<double(double)>;

  enum class Wave { SINE, SAW, SQUARE, TRIANGLE };

  // Times in seconds, sustain as a level 0..1. The release ends at the end of the buffer.
  struct Adsr {
    double attack = 0.01;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.1;
  };

  explicit SoundSynth(uint32_t seed = 1) { Reseed(seed); }
  void Reseed(uint32_t seed);

  static size_t Frames(double seconds);

  // Uniform in [-1, 1).
  float NextNoise();
  // Uniform in [lo, hi); for jittering variants.
  double Uniform(double lo, double hi);
  Buffer WhiteNoise(double seconds);
  // Roughly -3 dB per octave; more body and less hiss than white noise.
  Buffer PinkNoise(double seconds);

  // Band-limited (saw and square) oscillators starting at phase 0.
  static Buffer Tone(Wave wave, double freqHz, double seconds);
  // Frequency follows `freqHz` over the buffer.
  static Buffer Tone(Wave wave, const Curve& freqHz, double seconds);
  // Exponential glide from f0 to f1, which is how pitch drops are heard as even.
  static Buffer Sweep(Wave wave, double f0Hz, double f1Hz, double seconds);
  // A curve gliding exponentially from a to b.
  static Curve ExpGlide(double a, double b);

  static void ApplyAdsr(Buffer& buf, const Adsr& env);
  // Linear attack, then exponential decay reaching -60 dB `decaySeconds` after the attack.
  static void ApplyExpDecay(Buffer& buf, double attackSeconds, double decaySeconds);

  static void Filter(Buffer& buf, Biquad::Kind kind, double freqHz, double q);
  // Retunes the filter every sample along `freqHz` (a swept band-pass is a sword swoosh).
  static void FilterSweep(Buffer& buf, Biquad::Kind kind, const Curve& freqHz, double q);
  static void OnePoleLowPass(Buffer& buf, double cutoffHz);
  static void OnePoleHighPass(Buffer& buf, double cutoffHz);

  static void Gain(Buffer& buf, float gain);
  // Adds `src * gain` into `dst` starting at `offsetFrames`. Without wrap, `dst` grows to fit;
  // with wrap, whatever runs past the end continues at the start (for seamless loops).
  static void MixInto(Buffer& dst, const Buffer& src, float gain, size_t offsetFrames = 0, bool wrap = false);
  static float Peak(const Buffer& buf);
  static double Rms(const Buffer& buf);
  // Scales so the largest magnitude is `peak` (silence stays silence).
  static void Normalize(Buffer& buf, float peak);
  // Linear fades at both ends, so a one-shot never starts or stops with a click.
  static void FadeEdges(Buffer& buf, double inSeconds, double outSeconds);

  // One sample to 16 bits: clamped to -1..1, rounded to nearest; NaN becomes silence.
  static int16_t ToPcm(float v);
  static AudioClip ToClip(std::string name, const Buffer& mono);
  static AudioClip ToClip(std::string name, const Buffer& left, const Buffer& right);

 private:
  uint32_t state_ = 1;
  // Pink filter state (Kellet's three-pole approximation).
  float pink0_ = 0, pink1_ = 0, pink2_ = 0;
};

}  // namespace fb
