#pragma once
// Instrument voices shared by the stings and the menu music, built on SoundSynth. Each returns
// one note as a mono buffer of `seconds`, starting at silence and ending near it.
#include "platform/audio/sound_synth.h"

namespace fb {

// Equal temperament, A4 (note 69) = 440 Hz.
double MidiToHz(double note);

// A soft plucked tone (a few harmonics with an exponential decay to -60 dB at `decay`).
SoundSynth::Buffer PluckVoice(double freqHz, double seconds, double decay);
// A glassy bell: inharmonic partials, the higher ones dying faster.
SoundSynth::Buffer BellVoice(double freqHz, double seconds, double decay);
// A slow-attack, slightly detuned pad for chords; `hold` seconds before a `release` tail.
SoundSynth::Buffer PadVoice(double freqHz, double hold, double attack, double release);
// A round bass note that decays over `seconds`.
SoundSynth::Buffer BassVoice(double freqHz, double seconds);

}  // namespace fb
