/*
 * Builds notes by layering oscillators at multiples of the base frequency and shaping them with
 * envelopes; pad and bass also low-pass the mix before the envelope.
 */
#include "platform/audio/synth_voices.h"

#include <cmath>

namespace fb {

using Wave = SoundSynth::Wave;
using Buffer = SoundSynth::Buffer;

// Twelve notes double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Buffer PluckVoice(double freqHz, double seconds, double decay) {
  Buffer out = SoundSynth::Tone(Wave::SINE, freqHz, seconds);
  SoundSynth::MixInto(out, SoundSynth::Tone(Wave::SINE, freqHz * 2.0, seconds), 0.30f);
  SoundSynth::MixInto(out, SoundSynth::Tone(Wave::SINE, freqHz * 3.0, seconds), 0.10f);
  SoundSynth::ApplyExpDecay(out, 0.006, decay);
  return out;
}

Buffer BellVoice(double freqHz, double seconds, double decay) {
  static constexpr double RATIOS[] = {1.0, 2.76, 5.40, 8.93};
  static constexpr float AMPS[] = {1.0f, 0.35f, 0.16f, 0.07f};
  Buffer out(SoundSynth::Frames(seconds), 0.0f);
  for (int i = 0; i < 4; ++i) {
    Buffer partial = SoundSynth::Tone(Wave::SINE, freqHz * RATIOS[i], seconds);
    // Each partial needs its own envelope before mixing: with decay 2.0 the last one (i = 3)
    // reaches -60 dB after 2.0 / 3.7, about 0.54 s.
    SoundSynth::ApplyExpDecay(partial, 0.001, decay / (1.0 + 0.9 * i));
    SoundSynth::MixInto(out, partial, AMPS[i]);
  }
  return out;
}

Buffer PadVoice(double freqHz, double hold, double attack, double release) {
  const double seconds = hold + release;
  // The detuned pair beats slowly: at 440 Hz the triangles run at 439.12 and 441.32 Hz, about 2.2
  // beats per second.
  Buffer out = SoundSynth::Tone(Wave::TRIANGLE, freqHz * 0.998, seconds);
  SoundSynth::MixInto(out, SoundSynth::Tone(Wave::TRIANGLE, freqHz * 1.003, seconds), 1.0f);
  SoundSynth::MixInto(out, SoundSynth::Tone(Wave::SINE, freqHz * 0.5, seconds), 0.4f);
  SoundSynth::OnePoleLowPass(out, 1400.0);
  SoundSynth::ApplyAdsr(out, {attack, 0.3, 0.75, release});
  SoundSynth::Gain(out, 0.45f);
  return out;
}

Buffer BassVoice(double freqHz, double seconds) {
  Buffer out = SoundSynth::Tone(Wave::SINE, freqHz, seconds);
  SoundSynth::MixInto(out, SoundSynth::Tone(Wave::TRIANGLE, freqHz, seconds), 0.35f);
  SoundSynth::OnePoleLowPass(out, 700.0);
  SoundSynth::ApplyAdsr(out, {0.012, 0.25, 0.55, 0.18});
  return out;
}

}  // namespace fb
