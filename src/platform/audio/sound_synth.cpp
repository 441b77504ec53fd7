/*
 * Generates float buffers from noise or oscillators, shapes them in place with envelopes, filters,
 * gain and fades, mixes them together and finally converts them to 16-bit clips. Only the noise
 * functions and Uniform touch the object's state; the rest are static and depend on their
 * arguments alone. Because each random draw advances one shared generator, adding or reordering
 * noise calls changes every random value that follows until Reseed. Intermediate values may go
 * beyond -1..1, since clamping happens only in ToPcm, so levels are best settled with Normalize or
 * Gain before ToClip.
 */
#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fb {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double SR = AudioClip::SAMPLE_RATE;

// Removes the step discontinuity of a naive saw/square (PolyBLEP); t is the phase 0..1 and
// dt the phase increment per sample.
double PolyBlep(double t, double dt) {
  // The sample just after the jump: the result climbs from -1 at t = 0 to 0 at t = dt. A saw at
  // phase 0 thus becomes -1 - (-1) = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // The sample just before the jump, where the result climbs from 0 to 1. With dt = 0 neither
  // branch is taken for a phase in 0..1, so there is no division by zero.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

void SoundSynth::Reseed(uint32_t seed) {
  // Spread small seeds so neighbouring seeds do not give correlated first values.
  state_ = seed * 2654435761u + 0x9e3779b9u;
  // Zero is a fixed point of the xorshift steps: NextNoise would return -1 forever.
  if (state_ == 0) state_ = 1;
  // Without clearing the filter memory, pink noise after a reseed would still depend on what was
  // generated earlier.
  pink0_ = pink1_ = pink2_ = 0;
}

size_t SoundSynth::Frames(double seconds) {
  return seconds > 0 ? static_cast<size_t>(std::lround(seconds * SR)) : 0;
}

float SoundSynth::NextNoise() {
  // xorshift32: tiny, fast and identical everywhere, unlike the std distributions.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly. Their largest value, 16777215, divided by 8388608 stays
  // just under 2, so the result never reaches 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

double SoundSynth::Uniform(double lo, double hi) { return lo + (hi - lo) * 0.5 * (NextNoise() + 1.0); }

SoundSynth::Buffer SoundSynth::WhiteNoise(double seconds) {
  Buffer out(Frames(seconds));
  for (float& s : out) s = NextNoise();
  return out;
}

SoundSynth::Buffer SoundSynth::PinkNoise(double seconds) {
  Buffer out(Frames(seconds));
  for (float& s : out) {
    const float w = NextNoise();
    // Three leaky sums with different decay rates add up to the pink slope. They carry over
    // between calls, so consecutive buffers continue one noise stream.
    pink0_ = 0.99765f * pink0_ + w * 0.0990460f;
    pink1_ = 0.96300f * pink1_ + w * 0.2965164f;
    pink2_ = 0.57000f * pink2_ + w * 1.0526913f;
    s = (pink0_ + pink1_ + pink2_ + w * 0.1848f) * 0.25f;
  }
  return out;
}

SoundSynth::Buffer SoundSynth::Tone(Wave wave, double freqHz, double seconds) {
  return Tone(wave, [freqHz](double) { return freqHz; }, seconds);
}

SoundSynth::Buffer SoundSynth::Tone(Wave wave, const Curve& freqHz, double seconds) {
  Buffer out(Frames(seconds));
  const double n = static_cast<double>(out.size());
  double phase = 0.0;  // 0..1
  for (size_t i = 0; i < out.size(); ++i) {
    // Negative frequencies become 0. The cap of 0.49 keeps the two PolyBlep regions apart and lets
    // a single subtraction wrap the phase. The curve position i / n stops just short of 1.
    const double dt = std::clamp(freqHz(static_cast<double>(i) / n) / SR, 0.0, 0.49);
    double v = 0.0;
    switch (wave) {
      case Wave::SINE:
        v = std::sin(TWO_PI * phase);
        break;
      case Wave::SAW:
        v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Wave::SQUARE: {
        v = phase < 0.5 ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        // The falling edge sits at phase 0.5; shifting by half a cycle brings it to 0, where
        // PolyBlep expects a jump. It is subtracted because this edge goes down.
        v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        break;
      }
      case Wave::TRIANGLE:
        v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        break;
    }
    out[i] = static_cast<float>(v);
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
  }
  return out;
}

SoundSynth::Curve SoundSynth::ExpGlide(double a, double b) {
  // The floor keeps the logarithm finite for zero or negative ends. Interpolating logarithms gives
  // equal ratios over equal times: a glide from 100 to 400 passes 200 halfway.
  const double la = std::log(std::max(a, 1e-6));
  const double lb = std::log(std::max(b, 1e-6));
  return [la, lb](double x) { return std::exp(la + (lb - la) * x); };
}

SoundSynth::Buffer SoundSynth::Sweep(Wave wave, double f0Hz, double f1Hz, double seconds) {
  return Tone(wave, ExpGlide(f0Hz, f1Hz), seconds);
}

void SoundSynth::ApplyAdsr(Buffer& buf, const Adsr& env) {
  const double len = static_cast<double>(buf.size()) / SR;
  const double releaseStart = std::max(0.0, len - env.release);
  double level = 0.0;
  for (size_t i = 0; i < buf.size(); ++i) {
    const double t = static_cast<double>(i) / SR;
    // With a zero attack or decay its branch is never entered, so neither division can be by zero.
    if (t < env.attack) {
      level = t / env.attack;
    } else if (t < env.attack + env.decay) {
      level = 1.0 + (env.sustain - 1.0) * (t - env.attack) / env.decay;
    } else {
      level = env.sustain;
    }
    if (t >= releaseStart && env.release > 0) {
      // Release from wherever the envelope is when it begins, down to zero at the end.
      double atStart = releaseStart < env.attack                ? releaseStart / env.attack
                       : releaseStart < env.attack + env.decay ? 1.0 + (env.sustain - 1.0) * (releaseStart - env.attack) / env.decay
                                                               : env.sustain;
      // With the default envelope on a 1 second buffer, release starts at 0.9 from level 0.7, so
      // at 0.95 the level is 0.7 * 0.5 = 0.35. Taking the minimum stops an unfinished attack from
      // rising through the release.
      level = std::min(level, atStart * std::max(0.0, 1.0 - (t - releaseStart) / env.release));
    }
    buf[i] *= static_cast<float>(level);
  }
}

void SoundSynth::ApplyExpDecay(Buffer& buf, double attackSeconds, double decaySeconds) {
  // exp(-k * decaySeconds) is then 1/1000, which is -60 dB. The lower bound avoids dividing by
  // zero.
  const double k = std::log(1000.0) / std::max(decaySeconds, 1e-4);
  for (size_t i = 0; i < buf.size(); ++i) {
    const double t = static_cast<double>(i) / SR;
    const double level = t < attackSeconds ? t / attackSeconds : std::exp(-k * (t - attackSeconds));
    buf[i] *= static_cast<float>(level);
  }
}

void SoundSynth::Filter(Buffer& buf, Biquad::Kind kind, double freqHz, double q) {
  Biquad f(kind, freqHz, q);
  for (float& s : buf) s = f.Process(s);
}

void SoundSynth::FilterSweep(Buffer& buf, Biquad::Kind kind, const Curve& freqHz, double q) {
  Biquad f;
  const double n = static_cast<double>(buf.size());
  for (size_t i = 0; i < buf.size(); ++i) {
    f.Set(kind, freqHz(static_cast<double>(i) / n), q);
    buf[i] = f.Process(buf[i]);
  }
}

void SoundSynth::OnePoleLowPass(Buffer& buf, double cutoffHz) {
  // The share of the remaining gap to the input that y closes on each sample; a higher cutoff
  // brings it nearer to 1.
  const float a = static_cast<float>(1.0 - std::exp(-TWO_PI * cutoffHz / SR));
  float y = 0.0f;
  for (float& s : buf) {
    y += a * (s - y);
    s = y;
  }
}

void SoundSynth::OnePoleHighPass(Buffer& buf, double cutoffHz) {
  const float a = static_cast<float>(1.0 - std::exp(-TWO_PI * cutoffHz / SR));
  float low = 0.0f;
  for (float& s : buf) {
    low += a * (s - low);
    // What the low-pass has not followed is the high part, so low must be updated from s before s
    // is overwritten.
    s -= low;
  }
}

void SoundSynth::Gain(Buffer& buf, float gain) {
  for (float& s : buf) s *= gain;
}

void SoundSynth::MixInto(Buffer& dst, const Buffer& src, float gain, size_t offsetFrames, bool wrap) {
  if (wrap) {
    if (dst.empty()) return;
    // An offset of 23 in a 10-frame buffer starts at frame 3. A source longer than dst goes round
    // again and adds onto its own earlier frames.
    size_t j = offsetFrames % dst.size();
    for (float s : src) {
      dst[j] += s * gain;
      if (++j == dst.size()) j = 0;
    }
    return;
  }
  if (dst.size() < offsetFrames + src.size()) dst.resize(offsetFrames + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[offsetFrames + i] += src[i] * gain;
}

float SoundSynth::Peak(const Buffer& buf) {
  float p = 0.0f;
  for (float s : buf) p = std::max(p, std::fabs(s));
  return p;
}

double SoundSynth::Rms(const Buffer& buf) {
  if (buf.empty()) return 0.0;
  double sum = 0.0;
  for (float s : buf) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(buf.size()));
}

void SoundSynth::Normalize(Buffer& buf, float peak) {
  const float p = Peak(buf);
  // Near-silent buffers are left as they are, which avoids dividing by zero or blowing up rounding
  // residue.
  if (p > 1e-9f) Gain(buf, peak / p);
}

void SoundSynth::FadeEdges(Buffer& buf, double inSeconds, double outSeconds) {
  const size_t n = buf.size();
  // Each fade is limited to the buffer length. In a short buffer the two may overlap, and their
  // factors then multiply.
  const size_t fin = std::min(n, Frames(inSeconds));
  const size_t fout = std::min(n, Frames(outSeconds));
  for (size_t i = 0; i < fin; ++i) buf[i] *= static_cast<float>(i) / static_cast<float>(fin);
  for (size_t i = 0; i < fout; ++i) buf[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fout);
}

int16_t SoundSynth::ToPcm(float v) {
  if (!(v == v)) return 0;  // NaN
  // Scaling by 32767 keeps both signs symmetric: -1 gives -32767, and -32768 is never produced.
  const float s = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return static_cast<int16_t>(std::lround(s));
}

AudioClip SoundSynth::ToClip(std::string name, const Buffer& mono) {
  AudioClip clip;
  clip.name = std::move(name);
  clip.channels = 1;
  std::vector<int16_t> pcm(mono.size());
  for (size_t i = 0; i < mono.size(); ++i) pcm[i] = ToPcm(mono[i]);
  clip.samples = std::move(pcm);
  return clip;
}

AudioClip SoundSynth::ToClip(std::string name, const Buffer& left, const Buffer& right) {
  AudioClip clip;
  clip.name = std::move(name);
  clip.channels = 2;
  // The shorter side is padded with silence, so both channels have the same number of frames.
  const size_t n = std::max(left.size(), right.size());
  std::vector<int16_t> pcm(2 * n);
  for (size_t i = 0; i < n; ++i) {
    pcm[2 * i] = ToPcm(i < left.size() ? left[i] : 0.0f);
    pcm[2 * i + 1] = ToPcm(i < right.size() ? right[i] : 0.0f);
  }
  clip.samples = std::move(pcm);
  return clip;
}

}  // namespace fb
