/*
 * Synthesizes the game's sounds from a seed and hands them out by name, each name with one or more
 * variants. A table of recipes drives it: Declare makes an entry per recipe with named but empty
 * clips, and Make fills an entry's samples exactly once, on whichever thread gets there first.
 * Build fills them all at once; BuildInBackground leaves them to a worker thread, or to Pump where
 * there are no threads. List and Pick make a missing entry on the spot, while Find does not, so
 * its clips need Ready or Ensure before their samples are read.
 */
#include "platform/audio/clip_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <mutex>
#include <string_view>

#include "platform/audio/menu_music.h"
#include "platform/audio/sound_synth.h"
#include "platform/audio/synth_voices.h"
#include "platform/core/background_task.h"
#include "platform/core/log.h"

namespace fb {

namespace {

using Buffer = SoundSynth::Buffer;
using Kind = Biquad::Kind;
using Wave = SoundSynth::Wave;

// Smoothstep: maps 0..1 onto 0..1 with zero slope at both ends, so 0.25 gives 0.0625 * 2.5 =
// 0.156. Inputs outside 0..1 are not clamped.
double Smooth(double x) { return x * x * (3.0 - 2.0 * x); }

// Finishing touches for every one-shot: level, and no click at either end.
Buffer Finish(Buffer buf, float peak) {
  SoundSynth::Normalize(buf, peak);
  SoundSynth::FadeEdges(buf, 0.0005, 0.006);
  return buf;
}

// Takes the buffer by value and gives it back, as Filtered does, so that the in-place edits of
// SoundSynth can be nested in one expression.
Buffer Decayed(Buffer buf, double attack, double decay) {
  SoundSynth::ApplyExpDecay(buf, attack, decay);
  return buf;
}

Buffer Filtered(Buffer buf, Kind kind, double hz, double q) {
  SoundSynth::Filter(buf, kind, hz, q);
  return buf;
}

// Sparse short noise grains: the crackle of snow or grit.
Buffer Crackle(SoundSynth& synth, double seconds, double grainsPerSecond, double grainSeconds) {
  Buffer out(SoundSynth::Frames(seconds), 0.0f);
  const double chance = grainsPerSecond / AudioClip::SAMPLE_RATE;
  // A grain of zero frames would never sound, so it gets at least one.
  const size_t grainFrames = std::max<size_t>(1, SoundSynth::Frames(grainSeconds));
  size_t left = 0;
  float amp = 0.0f;
  for (float& s : out) {
    // A new grain is drawn for only when none is sounding, so grains never overlap and the real
    // rate is below the one asked for. At 900 per second and 0.004 s, the mean wait of 49 frames
    // plus a grain of about 176 gives some 196 grains a second.
    if (left == 0 && synth.Uniform(0.0, 1.0) < chance) {
      left = grainFrames;
      amp = static_cast<float>(synth.Uniform(0.3, 1.0));
    }
    if (left > 0) {
      // Each grain starts at its full level and falls in a straight line to 1/grainFrames of it.
      s = synth.NextNoise() * amp * static_cast<float>(left) / static_cast<float>(grainFrames);
      --left;
    }
  }
  return out;
}

// A sword cutting air: noise through a band-pass whose centre rises to a peak and falls
// away, with the loudness following the same arc (fast attack, slow release).
Buffer Swoosh(SoundSynth& synth, int pitch) {
  // The tables are indexed by pitch without a check, so it must be 0, 1 or 2. Each step up roughly
  // doubles the frequencies and shortens the sound a little.
  static constexpr double START[] = {260.0, 520.0, 1000.0};
  static constexpr double PEAK[] = {950.0, 1900.0, 3800.0};
  static constexpr double END[] = {380.0, 760.0, 1500.0};
  static constexpr double LENGTH[] = {0.35, 0.32, 0.29};
  const double len = LENGTH[pitch] + synth.Uniform(-0.04, 0.04);
  const double tune = synth.Uniform(0.9, 1.12);
  const double peakAt = synth.Uniform(0.22, 0.32);
  const double f0 = START[pitch] * tune, f1 = PEAK[pitch] * tune, f2 = END[pitch] * tune;
  // Glides by frequency ratio, not by difference, so the sweep moves evenly in pitch. With tune 1
  // and pitch 0, halfway up the rise gives sqrt(260 * 950), about 497 Hz. Both branches give f1 at
  // peakAt, so the centre does not jump there.
  auto centre = [=](double x) {
    if (x < peakAt) return f0 * std::pow(f1 / f0, Smooth(x / peakAt));
    return f1 * std::pow(f2 / f1, Smooth((x - peakAt) / (1.0 - peakAt)));
  };
  Buffer noise = synth.WhiteNoise(len);
  SoundSynth::MixInto(noise, synth.PinkNoise(len), 1.5f);
  SoundSynth::FilterSweep(noise, Kind::BAND_PASS, centre, 2.2);
  // A second, gentler pass keeps the hiss from spreading too wide.
  SoundSynth::FilterSweep(noise, Kind::BAND_PASS, centre, 0.9);
  const size_t n = noise.size();
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    // Both branches reach 1 at peakAt. Since x stays below 1, the base of the power stays above
    // zero.
    const double env = x < peakAt ? Smooth(x / peakAt) : std::pow(1.0 - (x - peakAt) / (1.0 - peakAt), 2.2);
    noise[i] *= static_cast<float>(env);
  }
  return Finish(std::move(noise), 0.85f);
}

// Three layers: a sine falling to 45 Hz for the weight, low-passed pink noise for the body, and
// band-passed crackle for the debris. The crunch dies away soonest, leaving the low end to ring.
Buffer WallHit(SoundSynth& synth) {
  const double len = synth.Uniform(0.42, 0.5);
  Buffer out = Decayed(SoundSynth::Sweep(Wave::SINE, synth.Uniform(125, 150), 45, len), 0.002, 0.35);
  SoundSynth::MixInto(out, Decayed(Filtered(synth.PinkNoise(len), Kind::LOW_PASS, 320, 0.8), 0.001, 0.22), 1.6f);
  Buffer crunch = Filtered(Crackle(synth, len, 900, 0.004), Kind::BAND_PASS, synth.Uniform(1800, 2600), 0.8);
  SoundSynth::MixInto(out, Decayed(std::move(crunch), 0.001, 0.16), 1.4f);
  return Finish(std::move(out), 0.9f);
}

Buffer Parry(SoundSynth& synth, double base) {
  // The partials are not whole multiples of the base, which makes the tone metallic. The first two
  // lie close enough to beat: at base 1250 they are 5 Hz apart before the random detune. Higher
  // partials are quieter and die sooner. The three tables and the loop's count of 6 must agree.
  static constexpr double RATIOS[] = {1.0, 1.004, 2.32, 3.89, 5.27, 6.71};
  static constexpr float AMPS[] = {1.0f, 0.6f, 0.55f, 0.4f, 0.28f, 0.18f};
  static constexpr double DECAYS[] = {0.85, 0.85, 0.6, 0.42, 0.3, 0.2};
  const double len = 0.9;
  Buffer out(SoundSynth::Frames(len), 0.0f);
  for (int i = 0; i < 6; ++i) {
    const double f = base * RATIOS[i] * synth.Uniform(0.995, 1.005);
    SoundSynth::MixInto(out, Decayed(SoundSynth::Tone(Wave::SINE, f, len), 0.0008, DECAYS[i]), AMPS[i]);
  }
  // The clang of the blades meeting.
  SoundSynth::MixInto(out, Decayed(Filtered(synth.WhiteNoise(0.05), Kind::HIGH_PASS, 3000, 0.7), 0.0005, 0.03), 1.2f);
  return Finish(std::move(out), 0.85f);
}

// A softer relative of WallHit: a lower thump and duller noise, no crackle, and a lower peak
// level.
Buffer WallBump(SoundSynth& synth) {
  const double len = synth.Uniform(0.22, 0.28);
  Buffer out = Decayed(SoundSynth::Sweep(Wave::SINE, synth.Uniform(90, 105), 50, len), 0.004, 0.2);
  SoundSynth::MixInto(out, Decayed(Filtered(synth.PinkNoise(len), Kind::LOW_PASS, 220, 0.7), 0.003, 0.1), 1.2f);
  return Finish(std::move(out), 0.6f);
}

// Has no sine thump, unlike the other impacts; filtered noise and fine crackle alone keep it soft.
Buffer SnowballBump(SoundSynth& synth) {
  const double len = synth.Uniform(0.2, 0.26);
  Buffer out = Decayed(Filtered(synth.PinkNoise(len), Kind::LOW_PASS, synth.Uniform(1000, 1400), 0.7), 0.004, 0.15);
  Buffer crunch = Filtered(Crackle(synth, len, 1400, 0.003), Kind::BAND_PASS, synth.Uniform(2600, 3400), 1.0);
  SoundSynth::MixInto(out, Decayed(std::move(crunch), 0.002, 0.13), 1.2f);
  return Finish(std::move(out), 0.55f);
}

Buffer RagdollHit(SoundSynth& synth) {
  const double len = synth.Uniform(0.32, 0.38);
  Buffer out = Decayed(SoundSynth::Sweep(Wave::SINE, synth.Uniform(150, 175), 55, len), 0.002, 0.25);
  SoundSynth::MixInto(out, Decayed(Filtered(synth.PinkNoise(len), Kind::LOW_PASS, 500, 0.9), 0.001, 0.15), 2.0f);
  // A very short band of brighter noise marks the moment of contact; the layers above carry the
  // rest.
  SoundSynth::MixInto(out, Decayed(Filtered(synth.WhiteNoise(len), Kind::BAND_PASS, synth.Uniform(1000, 1400), 1.2), 0.0005, 0.05), 0.6f);
  return Finish(std::move(out), 0.9f);
}

Buffer ButtonClick(SoundSynth& synth, double pitchHz) {
  const double len = 0.06;
  Buffer out = Decayed(SoundSynth::Tone(Wave::SINE, pitchHz, len), 0.0005, 0.025);
  // A quieter low partial gives the click some body: 2200 Hz brings 594 Hz with it.
  SoundSynth::MixInto(out, Decayed(SoundSynth::Tone(Wave::SINE, pitchHz * 0.27, len), 0.0005, 0.03), 0.4f);
  SoundSynth::MixInto(out, Decayed(Filtered(synth.WhiteNoise(len), Kind::HIGH_PASS, 4000, 0.7), 0.0003, 0.008), 0.5f);
  return Finish(std::move(out), 0.7f);
}

Buffer Toggle(SoundSynth& synth) {
  const double len = 0.07;
  Buffer out(SoundSynth::Frames(len), 0.0f);
  for (int i = 0; i < 2; ++i) {
    Buffer tick = Decayed(SoundSynth::Tone(Wave::SINE, i == 0 ? 2600 : 3400, 0.03), 0.0004, 0.012);
    SoundSynth::MixInto(tick, Decayed(Filtered(synth.WhiteNoise(0.03), Kind::HIGH_PASS, 5000, 0.7), 0.0002, 0.005), 0.4f);
    // The second tick starts at 0.028 s, just before the first ends at 0.03 s, and is over by
    // 0.058 s, inside the 0.07 s buffer.
    SoundSynth::MixInto(out, tick, i == 0 ? 1.0f : 0.7f, SoundSynth::Frames(0.028 * i));
  }
  out.resize(SoundSynth::Frames(len));
  return Finish(std::move(out), 0.6f);
}

Buffer Coins(SoundSynth& synth, double firstNote, double secondNote) {
  const double len = 0.75;
  Buffer out(SoundSynth::Frames(len), 0.0f);
  SoundSynth::MixInto(out, BellVoice(MidiToHz(firstNote), len, 0.5), 0.8f);
  const size_t at = SoundSynth::Frames(synth.Uniform(0.06, 0.08));
  // The second note starts at most 0.08 s in, so shortening it by 0.08 s keeps its end within the
  // clip.
  SoundSynth::MixInto(out, BellVoice(MidiToHz(secondNote), len - 0.08, 0.55), 1.0f, at);
  SoundSynth::MixInto(out, Decayed(Filtered(synth.WhiteNoise(0.02), Kind::HIGH_PASS, 6000, 0.7), 0.0002, 0.01), 0.3f);
  out.resize(SoundSynth::Frames(len));
  return Finish(std::move(out), 0.75f);
}

Buffer FailedAction() {
  const double len = 0.34;
  Buffer out(SoundSynth::Frames(len), 0.0f);
  const double pulse = 0.13;
  for (int i = 0; i < 2; ++i) {
    const double f = i == 0 ? 98.0 : 92.0;
    Buffer buzz = SoundSynth::Tone(Wave::SQUARE, f, pulse);
    SoundSynth::MixInto(buzz, SoundSynth::Tone(Wave::SAW, f * 1.01, pulse), 0.7f);
    SoundSynth::Filter(buzz, Kind::LOW_PASS, 900, 0.8);
    SoundSynth::ApplyAdsr(buzz, {0.005, 0.03, 0.75, 0.035});
    SoundSynth::MixInto(out, buzz, 1.0f, SoundSynth::Frames(0.175 * i));
  }
  out.resize(SoundSynth::Frames(len));
  return Finish(std::move(out), 0.6f);
}

// A bright rising arpeggio C5 E5 G5 C6 that settles on the full chord.
Buffer Win() {
  const double len = 1.5;
  static constexpr int NOTES[] = {72, 76, 79, 84};
  Buffer out(SoundSynth::Frames(len), 0.0f);
  for (int i = 0; i < 4; ++i) {
    const double start = 0.12 * i;
    const double decay = i == 3 ? 1.1 : 0.9;
    // Each note lasts from its own start to the end of the clip, so all four ring together at the
    // close.
    Buffer note = PluckVoice(MidiToHz(NOTES[i]), len - start, decay);
    SoundSynth::MixInto(out, note, i == 3 ? 1.0f : 0.8f, SoundSynth::Frames(start));
  }
  // A faint bell an octave above the top note, entering with it at 3 * 0.12 = 0.36 s.
  SoundSynth::MixInto(out, BellVoice(MidiToHz(96), len - 0.36, 0.8), 0.15f, SoundSynth::Frames(0.36));
  out.resize(SoundSynth::Frames(len));
  return Finish(std::move(out), 0.8f);
}

// A slow falling C minor line G4 Eb4 C4 over a low chord; the last note sags a little.
Buffer Lose() {
  const double len = 1.5;
  static constexpr int NOTES[] = {67, 63, 60};
  Buffer out(SoundSynth::Frames(len), 0.0f);
  for (int i = 0; i < 3; ++i) {
    const double start = 0.26 * i;
    const double f = MidiToHz(NOTES[i]);
    // The last note ends at 0.965 of its pitch, about 0.6 of a semitone flat. The octave below
    // glides by the same ratio, so the two stay in tune with each other.
    const double sag = i == 2 ? 0.965 : 1.0;
    Buffer note = SoundSynth::Tone(Wave::TRIANGLE, SoundSynth::ExpGlide(f, f * sag), len - start);
    SoundSynth::MixInto(note, SoundSynth::Tone(Wave::SINE, SoundSynth::ExpGlide(f * 0.5, f * 0.5 * sag), len - start), 0.5f);
    SoundSynth::OnePoleLowPass(note, 1500);
    SoundSynth::ApplyExpDecay(note, 0.02, i == 2 ? 1.2 : 0.7);
    SoundSynth::MixInto(out, note, 1.0f, SoundSynth::Frames(start));
  }
  // C minor an octave below the line, entering at 2 * 0.26 = 0.52 s together with the last note.
  for (int n : {48, 51, 55}) {
    SoundSynth::MixInto(out, PadVoice(MidiToHz(n), 0.5, 0.15, 0.45), 0.5f, SoundSynth::Frames(0.52));
  }
  out.resize(SoundSynth::Frames(len));
  return Finish(std::move(out), 0.75f);
}

// Each clip gets its own seed from its name and variant, so clips do not depend on the order
// in which they are built.
uint32_t ClipSeed(uint32_t seed, const std::string& name, int variant) {
  // FNV-1a over the name and then the variant, with the library's seed mixed into the starting
  // value. Unsigned overflow wraps by definition, and the cast to uint8_t keeps the result the
  // same whether char is signed or not.
  uint32_t h = 2166136261u ^ seed;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return (h ^ static_cast<uint32_t>(variant)) * 16777619u;
}

// How one name's clips are made: the name, its variants and channels, and the maker of
// variant v from that variant's own seed.
struct Recipe {
  const char* name;
  // Raising this for a recipe may need more than the number: ParryVariant and ButtonClickVariant
  // index arrays of three by variant, without a check.
  int variants;
  int channels;
  // `stop` is the library's request to its worker to stop (makers that take long look at it).
  AudioClip (*make)(const std::string& clipName, uint32_t clipSeed, int variant, const std::atomic<bool>* stop);
};

// A one-shot's maker from a buffer maker; each variant gets a synthesizer of its own seed.
template <Buffer (*Fn)(SoundSynth&, int)>
AudioClip OneShot(const std::string& clipName, uint32_t clipSeed, int variant, const std::atomic<bool>*) {
  // The buffer maker is a template argument, so each instance is a plain function whose address
  // fits the constexpr table. One-shots are short and ignore the stop request.
  SoundSynth synth(clipSeed);
  return SoundSynth::ToClip(clipName, Fn(synth, variant));
}

template <int PITCH>
Buffer SwooshAt(SoundSynth& s, int) { return Swoosh(s, PITCH); }
Buffer AnyWallHit(SoundSynth& s, int) { return WallHit(s); }
Buffer ParryVariant(SoundSynth& s, int v) { return Parry(s, std::array{1250.0, 1420.0, 1110.0}[v]); }
Buffer AnyWallBump(SoundSynth& s, int) { return WallBump(s); }
Buffer AnySnowballBump(SoundSynth& s, int) { return SnowballBump(s); }
Buffer AnyRagdollHit(SoundSynth& s, int) { return RagdollHit(s); }
Buffer ButtonClickVariant(SoundSynth& s, int v) { return ButtonClick(s, std::array{2200.0, 2500.0, 1950.0}[v]); }
Buffer AnyToggle(SoundSynth& s, int) { return Toggle(s); }
// The notes rise by a fourth (95 to 100) or by a fifth (96 to 103).
Buffer CoinsVariant(SoundSynth& s, int v) { return v == 0 ? Coins(s, 95, 100) : Coins(s, 96, 103); }
Buffer TheFailedAction(SoundSynth&, int) { return FailedAction(); }
Buffer TheWin(SoundSynth&, int) { return Win(); }
Buffer TheLose(SoundSynth&, int) { return Lose(); }
// The only maker that passes the stop request on, so that a rebuild or the destructor need not
// wait for the whole piece.
AudioClip TheMenuMusic(const std::string& clipName, uint32_t clipSeed, int, const std::atomic<bool>* stop) {
  return ComposeMenuMusic(clipName, clipSeed, stop);
}

// In the order the worker makes them when the music is not wanted first.
constexpr Recipe RECIPES[] = {
    {"button_click", 3, 1, OneShot<ButtonClickVariant>},
    {"toggle", 1, 1, OneShot<AnyToggle>},
    {"swoosh_low", 3, 1, OneShot<SwooshAt<0>>},
    {"swoosh_mid", 3, 1, OneShot<SwooshAt<1>>},
    {"swoosh_high", 3, 1, OneShot<SwooshAt<2>>},
    {"wall_hit", 3, 1, OneShot<AnyWallHit>},
    {"parry", 3, 1, OneShot<ParryVariant>},
    {"wall_bump", 2, 1, OneShot<AnyWallBump>},
    {"snowball_bump", 2, 1, OneShot<AnySnowballBump>},
    {"ragdoll_hit", 3, 1, OneShot<AnyRagdollHit>},
    {"coins", 2, 1, OneShot<CoinsVariant>},
    {"failed_action", 1, 1, OneShot<TheFailedAction>},
    {"win", 1, 1, OneShot<TheWin>},
    {"lose", 1, 1, OneShot<TheLose>},
    {"menu_music", 1, 2, TheMenuMusic},
};
// BuildInBackground finds the music at the end.
static_assert(std::string_view(RECIPES[std::size(RECIPES) - 1].name) == "menu_music");

}  // namespace

struct ClipLibrary::Entry {
  const Recipe* recipe = nullptr;
  uint32_t seed = 1;
  // Names and channels are set when the entry is made; the samples by Make, once.
  std::vector<AudioClip> clips;
  // `once` lets a single thread make the clips while others wait for it; `ready` answers without
  // waiting whether they are done.
  std::once_flag once;
  std::atomic<bool> ready{false};
};

ClipLibrary::ClipLibrary() = default;

// The worker uses this object and its entries, so it must have ended before any member is
// destroyed.
ClipLibrary::~ClipLibrary() { StopWorker(); }

void ClipLibrary::StopWorker() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  // Cleared again because the next worker and every later Make read the same flag; left set, it
  // would end a new worker at once.
  stop_ = false;
}

void ClipLibrary::Declare(uint32_t seed) {
  // The worker holds pointers to entries, so it has to be gone before they are destroyed. Clip
  // pointers and lists handed out before this call dangle after it.
  StopWorker();
  pending_.clear();
  lists_.clear();
  entries_.clear();
  for (const Recipe& r : RECIPES) {
    auto e = std::make_unique<Entry>();
    e->recipe = &r;
    e->seed = seed;
    for (int v = 0; v < r.variants; ++v) {
      // The list grows only here. Afterwards the clips keep their addresses, which EntryOf and the
      // pointers given out by Pick rely on.
      AudioClip& c = e->clips.emplace_back();
      c.name = std::string(r.name) + "_" + std::to_string(v + 1);
      c.channels = r.channels;
    }
    // lists_ owns the entry and finds it by name; entries_ keeps a plain pointer to it in recipe
    // order.
    entries_.push_back(e.get());
    lists_[r.name] = std::move(e);
  }
}

void ClipLibrary::Make(Entry& e) const {
  // A thread that comes while another is making the same entry blocks until it is done; one that
  // comes later returns at once. If a maker throws, the entry stays unmade and the next call tries
  // again.
  std::call_once(e.once, [this, &e] {
    for (size_t v = 0; v < e.clips.size(); ++v) {
      AudioClip& clip = e.clips[v];
      const int variant = static_cast<int>(v);
      // Only the worker is ever asked to stop, and only by a rebuild or the destructor,
      // which throw the entries away: a clip given up on is never read.
      AudioClip made = e.recipe->make(clip.name, ClipSeed(e.seed, e.recipe->name, variant), variant, &stop_);
      FB_ASSERT(made.channels == clip.channels, "a clip came out with other channels than its recipe says");
      // Only the samples are taken over. Name and channels stay as Declare set them, so other
      // threads can read those while this runs.
      clip.samples = std::move(made.samples);
    }
    // Pairs with the acquire loads: whoever sees true here also sees the finished samples.
    e.ready.store(true, std::memory_order_release);
  });
}

void ClipLibrary::Build(uint32_t seed) {
  Declare(seed);
  for (Entry* e : entries_) Make(*e);
}

void ClipLibrary::BuildInBackground(uint32_t seed, Music music) {
  Declare(seed);
  // A copy, so that reordering it leaves entries_ in recipe order.
  std::vector<Entry*> order = entries_;
  // The music is the last recipe.
  if (music == Music::FIRST) std::rotate(order.begin(), order.end() - 1, order.end());
  if (music == Music::NONE) {
    Entry& e = *order.back();
    // Spends the flag on an empty call, so that no later Make composes the music. Its clip stays
    // empty but counts as ready, which lets IsComplete become true without it.
    std::call_once(e.once, [] {});
    e.ready.store(true, std::memory_order_release);
    order.pop_back();
  }
  if constexpr (!HAS_THREADS) {
    pending_ = std::move(order);
    // Pump takes from the back, so the list is reversed to keep the intended order.
    std::reverse(pending_.begin(), pending_.end());
    return;
  }
  worker_ = std::thread([this, order = std::move(order)] {
    for (Entry* e : order) {
      // Looked at between entries, so an entry of one-shots that has been started is finished
      // before the worker ends.
      if (stop_) return;
      Make(*e);
    }
  });
}

// Makes at most one entry, with all its variants, per call, so a caller can spread the work over
// frames. Entries already made on demand are dropped without using up the call.
void ClipLibrary::Pump() {
  while (!pending_.empty()) {
    Entry* e = pending_.back();
    pending_.pop_back();
    if (!e->ready.load(std::memory_order_acquire)) {
      Make(*e);
      return;
    }
  }
}

bool ClipLibrary::IsComplete() const {
  return std::all_of(entries_.begin(), entries_.end(), [](const Entry* e) { return e->ready.load(std::memory_order_acquire); });
}

void ClipLibrary::WaitUntilComplete() const {
  // Does not merely wait: entries nobody has started are made here on the calling thread, and one
  // in progress elsewhere is waited for. So it also finishes where there is no worker.
  for (Entry* e : entries_) Make(*e);
}

// Recognises a clip by its address inside an entry's list, not by its name. A copy of a clip, or
// one from elsewhere, belongs to no entry; Ready then says true and Ensure does nothing.
ClipLibrary::Entry* ClipLibrary::EntryOf(const AudioClip& clip) const {
  for (Entry* e : entries_)
    if (&clip >= e->clips.data() && &clip < e->clips.data() + e->clips.size()) return e;
  return nullptr;
}

bool ClipLibrary::Ready(const AudioClip& clip) const {
  const Entry* e = EntryOf(clip);
  return !e || e->ready.load(std::memory_order_acquire);
}

void ClipLibrary::Ensure(const AudioClip& clip) const {
  if (Entry* e = EntryOf(clip); e && !e->ready.load(std::memory_order_acquire)) Make(*e);
}

const std::vector<AudioClip>* ClipLibrary::Find(const std::string& name) const {
  auto it = lists_.find(name);
  if (it != lists_.end()) return &it->second->clips;
  // The insert succeeds only the first time a name is missed, so a sound asked for every frame is
  // logged once.
  if (reportedMissing_.insert(name).second) {
    Log("audio: no clip named '%s'%s", name.c_str(), IsBuilt() ? "" : " (the clip library has not been built)");
  }
  return nullptr;
}

const std::vector<AudioClip>& ClipLibrary::List(const std::string& name) const {
  static const std::vector<AudioClip> EMPTY;
  const std::vector<AudioClip>* list = Find(name);
  if (!list) return EMPTY;
  // Makes every variant of the name, on this thread if need be, so the first call for a name can
  // take a while.
  Make(*lists_.at(name));
  return *list;
}

const AudioClip* ClipLibrary::Pick(const std::string& name, size_t index) const {
  const std::vector<AudioClip>& list = List(name);
  // The index wraps, so a running counter will do: with 3 variants, 7 picks the second. An unknown
  // name gives an empty list, which must not reach the modulo.
  return list.empty() ? nullptr : &list[index % list.size()];
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : lists_) names.push_back(name);
  return names;
}

}  // namespace fb
