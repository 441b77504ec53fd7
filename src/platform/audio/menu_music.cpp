#include "platform/audio/menu_music.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/audio/sound_synth.h"
#include "platform/audio/stereo_loop_mix.h"
#include "platform/audio/synth_voices.h"

namespace fb {

namespace {

using Buffer = SoundSynth::Buffer;

constexpr double BEAT = 60.0 / 96.0;  // seconds
constexpr int BAR = 4;                 // beats

struct Note {
  double beat;
  double beats;
  int midi;
};

// The theme: four bars over C, Am, F, G.
constexpr Note THEME[] = {
    {0.0, 1.0, 76},  {1.0, 1.0, 79},  {2.0, 0.5, 81},  {2.5, 0.5, 79},  {3.0, 1.0, 76},   // C
    {4.0, 1.5, 72},  {5.5, 0.5, 74},  {6.0, 1.0, 76},  {7.0, 1.0, 72},                   // Am
    {8.0, 1.0, 69},  {9.0, 1.0, 72},  {10.0, 1.0, 77}, {11.0, 0.5, 76}, {11.5, 0.5, 74}, // F
    {12.0, 1.5, 74}, {13.5, 0.5, 76}, {14.0, 1.0, 74}, {15.0, 1.0, 71},                  // G
};

struct Chord {
  int tones[3];
  int bass[2];
};
constexpr Chord C{{60, 64, 67}, {48, 55}}, Am{{57, 60, 64}, {45, 52}}, F{{57, 60, 65}, {41, 48}},
    G{{55, 59, 62}, {43, 50}}, Em{{55, 59, 64}, {40, 47}}, Dm{{57, 62, 65}, {38, 45}};

// How a section is played: its four chords, what carries the tune and what goes under it.
enum class Lead { None, Theme, ThemeVaried, Drawn, Arpeggio };
enum class Under {
  Pads,     // held chords and a bass on the first and third beats
  Walking,  // a bass walking in quarter notes under thin, high chords
  Light,    // chords alone, an octave up
};
struct Section {
  Chord chords[4];
  Lead lead;
  Under under;
  bool bells;  // a high answering line
};

// About seventy seconds: a quiet opening, the theme, the theme varied over a walking bass, a
// middle part over other chords with tunes drawn from the seed, the theme again with bells,
// and rippling chords that lead back to the opening.
constexpr Section FORM[] = {
    {{C, Am, F, G}, Lead::None, Under::Light, true},
    {{C, Am, F, G}, Lead::Theme, Under::Pads, false},
    {{C, Am, F, G}, Lead::ThemeVaried, Under::Walking, false},
    {{Am, F, C, G}, Lead::Drawn, Under::Pads, false},
    {{F, G, Em, Am}, Lead::Drawn, Under::Walking, true},
    {{C, Am, F, G}, Lead::Theme, Under::Light, true},
    {{Dm, G, C, Am}, Lead::Arpeggio, Under::Pads, false},
};
constexpr int SECTIONS = static_cast<int>(std::size(FORM));
constexpr int BEATS = SECTIONS * 4 * BAR;

size_t At(double beat) { return SoundSynth::Frames(beat * BEAT); }

// Notes come back again and again; each voice is synthesised once and kept until the piece is
// mixed (the mix points at these buffers).
class Voices {
 public:
  // A plucked string rings out the same whatever the note's length in the tune; with its soft
  // ping-pong echo, heard as three taps of one dry note on each side.
  StereoLoopMix::Voice Pluck(int midi, bool right) {
    StereoLoopMix::Voice v;
    v.samples = &Get('p', midi, 0, [&] { return PluckVoice(MidiToHz(midi), 2.0, 1.7); });
    v.taps = {{{0, right ? 1.0f : 0.75f}, {At(0.75), right ? 0.08f : 0.28f}, {At(1.5), right ? 0.14f : 0.04f}}};
    v.tapCount = 3;
    return v;
  }
  const Buffer& Pad(int midi) { return Get('a', midi, 0, [&] { return PadVoice(MidiToHz(midi), BAR * BEAT - 0.05, 0.45, 0.9); }); }
  const Buffer& Bass(int midi) { return Get('b', midi, 0, [&] { return BassVoice(MidiToHz(midi), 1.9 * BEAT); }); }
  const Buffer& Bell(int midi) { return Get('e', midi, 0, [&] { return BellVoice(MidiToHz(midi), 2.2, 1.6); }); }

 private:
  using Key = std::tuple<char, int, int>;
  template <class Make>
  const Buffer& Get(char kind, int midi, double beats, Make make) {
    const Key key{kind, midi, static_cast<int>(std::lround(beats * 8))};
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, make()).first;
    return it->second;
  }
  // A map, so that a buffer stays where it is while others are added.
  std::map<Key, Buffer> cache_;
};

struct Mix {
  StereoLoopMix loop;
  Voices voices;
  // Mixes a mono voice into both channels with a fixed pan; wraps past the end of the loop.
  void Place(const Buffer& voice, double beat, float gainLeft, float gainRight) {
    loop.Place(voice, voice, gainLeft, gainRight, At(beat));
  }
};

// A plucked note with its echo, played a little unevenly.
void Pluck(Mix& mix, SoundSynth& synth, const Note& n, double start, float gain) {
  const float velocity = gain * static_cast<float>(synth.Uniform(0.85, 1.0));
  mix.loop.Place(mix.voices.Pluck(n.midi, false), mix.voices.Pluck(n.midi, true), velocity, velocity, At(start + n.beat));
}

int Pick(SoundSynth& synth, int n) { return std::min(n - 1, static_cast<int>(synth.Uniform(0, n))); }

// The chord's tones two octaves up and their neighbours in the scale.
int NearChordTone(SoundSynth& synth, const Chord& c, int previous) {
  int best = c.tones[0] + 12, bestScore = 1000;
  for (int octave : {12, 24})
    for (int t : c.tones) {
      const int note = t + octave;
      // Small leaps mostly, now and then a wider one.
      const int score = std::abs(note - previous) + Pick(synth, 7);
      if (note >= 67 && note <= 86 && score < bestScore) bestScore = score, best = note;
    }
  return best;
}

// A tune of four bars drawn from the seed: chord tones on the strong beats, with passing
// notes and held notes in between.
std::vector<Note> DrawnTune(SoundSynth& synth, const Section& s) {
  static constexpr double RHYTHMS[][4] = {{1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {2, 1, 1, 0}, {1, 0.5, 0.5, 2}};
  std::vector<Note> tune;
  int previous = 76;
  for (int bar = 0; bar < 4; ++bar) {
    const double* rhythm = RHYTHMS[Pick(synth, 4)];
    double beat = bar * BAR;
    for (int k = 0; k < 4 && rhythm[k] > 0; ++k) {
      int note = NearChordTone(synth, s.chords[bar], previous);
      if (k % 2 == 1 && synth.Uniform(0, 1) < 0.5) note += synth.Uniform(0, 1) < 0.5 ? 2 : -1;
      tune.push_back({beat, rhythm[k], note});
      beat += rhythm[k];
      previous = note;
    }
  }
  return tune;
}

// The theme with some notes ornamented and its second half an octave up.
std::vector<Note> VariedTheme(SoundSynth& synth) {
  std::vector<Note> tune;
  for (Note n : THEME) {
    if (n.beat >= 8) n.midi += 12;
    if (n.beats >= 1.0 && synth.Uniform(0, 1) < 0.35) {
      tune.push_back({n.beat, n.beats * 0.5, n.midi});
      tune.push_back({n.beat + n.beats * 0.5, n.beats * 0.5, n.midi + (synth.Uniform(0, 1) < 0.5 ? 2 : 3)});
    } else {
      tune.push_back(n);
    }
  }
  return tune;
}

}  // namespace

AudioClip ComposeMenuMusic(const std::string& name, uint32_t seed, const std::atomic<bool>* stop) {
  SoundSynth synth(seed);
  Mix mix{StereoLoopMix(At(BEATS)), {}};

  for (int si = 0; si < SECTIONS; ++si) {
    if (stop && stop->load(std::memory_order_relaxed)) {
      AudioClip abandoned;
      abandoned.name = name;
      abandoned.channels = 2;
      return abandoned;
    }
    const Section& s = FORM[si];
    const double start = si * 4.0 * BAR;
    for (int bar = 0; bar < 4; ++bar) {
      const Chord& c = s.chords[bar];
      const double at = start + bar * BAR;
      const int lift = s.under == Under::Pads ? 0 : 12;
      const float padGain = s.under == Under::Pads ? 0.32f : 0.16f;
      for (int v = s.under == Under::Walking ? 1 : 0; v < 3; ++v)
        mix.Place(mix.voices.Pad(c.tones[v] + lift), at, padGain * (v == 2 ? 0.7f : 1.0f), padGain * (v == 0 ? 0.7f : 1.0f));
      if (s.under == Under::Pads) {
        for (int b = 0; b < 2; ++b) mix.Place(mix.voices.Bass(c.bass[b]), at + 2.0 * b, 0.8f, 0.8f);
      } else if (s.under == Under::Walking) {
        const int walk[4] = {c.bass[0], c.bass[1], c.bass[0] + 12, c.bass[1]};
        for (int b = 0; b < 4; ++b) mix.Place(mix.voices.Bass(walk[b]), at + b, 0.7f, 0.7f);
      }
      if (s.lead == Lead::Arpeggio)
        for (int k = 0; k < 8; ++k) Pluck(mix, synth, {0.5 * k, 0.5, c.tones[k % 3] + 12 * (1 + k / 6)}, at, 0.7f);
      if (s.bells) {
        const int high = c.tones[Pick(synth, 3)] + 24;
        mix.Place(mix.voices.Bell(high), at + 2.0 + (synth.Uniform(0, 1) < 0.5 ? 0.5 : 1.0), 0.12f, 0.2f);
      }
    }
    std::vector<Note> tune;
    if (s.lead == Lead::Theme) tune.assign(std::begin(THEME), std::end(THEME));
    if (s.lead == Lead::ThemeVaried) tune = VariedTheme(synth);
    if (s.lead == Lead::Drawn) tune = DrawnTune(synth, s);
    for (const Note& n : tune) Pluck(mix, synth, n, start, 1.0f);
  }

  return mix.loop.Render(name, 0.7f, stop);
}

}  // namespace fb
