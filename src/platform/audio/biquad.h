#pragma once
// A second-order IIR filter (the usual audio-cookbook low-pass, high-pass and band-pass) in
// transposed direct form II. Frequencies are in Hz at AudioClip::SAMPLE_RATE; q is the
// resonance (0.707 is flat). Retuning with Set keeps the filter's state, so a filter can be
// swept sample by sample without clicks. A plain value type; no allocation.
namespace fb {

class Biquad {
 public:
  enum class Kind { LOW_PASS, HIGH_PASS, BAND_PASS };

  Biquad() = default;
  Biquad(Kind kind, double freqHz, double q) { Set(kind, freqHz, q); }

  // Retunes; the frequency is clamped to the range the sample rate can represent.
  void Set(Kind kind, double freqHz, double q);
  float Process(float x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
  }
  void Reset() { z1_ = z2_ = 0.0; }

 private:
  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace fb
