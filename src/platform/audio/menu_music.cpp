#include "platform/audio/menu_music.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_synth.h"
#include "platform/audio/synth_voices.h"

namespace fb {

namespace {

using Buffer = SoundSynth::Buffer;

constexpr double BEAT = 60.0 / 96.0;  // seconds
constexpr int BEATS = 16;             // four bars of 4/4: C, Am, F, G

struct Note {
  double beat;
  double beats;
  int midi;
};

constexpr Note MELODY[] = {
    {0.0, 1.0, 76},  {1.0, 1.0, 79},  {2.0, 0.5, 81},  {2.5, 0.5, 79},  {3.0, 1.0, 76},   // C
    {4.0, 1.5, 72},  {5.5, 0.5, 74},  {6.0, 1.0, 76},  {7.0, 1.0, 72},                   // Am
    {8.0, 1.0, 69},  {9.0, 1.0, 72},  {10.0, 1.0, 77}, {11.0, 0.5, 76}, {11.5, 0.5, 74}, // F
    {12.0, 1.5, 74}, {13.5, 0.5, 76}, {14.0, 1.0, 74}, {15.0, 1.0, 71},                  // G
};

constexpr int CHORDS[4][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}};
constexpr int BASS[4][2] = {{48, 55}, {45, 52}, {41, 48}, {43, 50}};

size_t At(double beat) { return SoundSynth::Frames(beat * BEAT); }

// Mixes a mono voice into both channels with a fixed pan; wraps past the end of the loop.
void Place(Buffer& left, Buffer& right, const Buffer& voice, double beat, float gainLeft, float gainRight) {
  SoundSynth::MixInto(left, voice, gainLeft, At(beat), true);
  SoundSynth::MixInto(right, voice, gainRight, At(beat), true);
}

}  // namespace

AudioClip ComposeMenuMusic(const std::string& name, uint32_t seed) {
  SoundSynth synth(seed);
  const size_t frames = At(BEATS);
  Buffer left(frames, 0.0f), right(frames, 0.0f);

  for (const Note& n : MELODY) {
    // A little variation in how hard each note is played keeps the line from sounding stiff.
    const float velocity = static_cast<float>(synth.Uniform(0.85, 1.0));
    const Buffer voice = PluckVoice(MidiToHz(n.midi), n.beats * BEAT + 1.4, 1.2 + 0.4 * n.beats);
    Place(left, right, voice, n.beat, 0.75f * velocity, 1.0f * velocity);
    // A soft ping-pong echo gives the calm line some space.
    Place(left, right, voice, n.beat + 0.75, 0.28f * velocity, 0.08f * velocity);
    Place(left, right, voice, n.beat + 1.5, 0.04f * velocity, 0.14f * velocity);
  }

  for (int bar = 0; bar < 4; ++bar) {
    for (int v = 0; v < 3; ++v) {
      const Buffer pad = PadVoice(MidiToHz(CHORDS[bar][v]), 4.0 * BEAT - 0.05, 0.45, 0.9);
      const float l = v == 2 ? 0.7f : 1.0f;
      const float r = v == 0 ? 0.7f : 1.0f;
      Place(left, right, pad, 4.0 * bar, 0.32f * l, 0.32f * r);
    }
    for (int b = 0; b < 2; ++b) {
      const Buffer bass = BassVoice(MidiToHz(BASS[bar][b]), 1.9 * BEAT);
      Place(left, right, bass, 4.0 * bar + 2.0 * b, 0.8f, 0.8f);
    }
  }

  const float peak = std::max(SoundSynth::Peak(left), SoundSynth::Peak(right));
  if (peak > 0.0f) {
    SoundSynth::Gain(left, 0.7f / peak);
    SoundSynth::Gain(right, 0.7f / peak);
  }
  return SoundSynth::ToClip(name, left, right);
}

}  // namespace fb
