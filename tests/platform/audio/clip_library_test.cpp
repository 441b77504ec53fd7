#include "platform/audio/clip_library.h"
#include "platform/audio/menu_music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"

namespace fb {
namespace {

// One library for the whole program; building it is the slow part.
const ClipLibrary& Library() {
  static const ClipLibrary* library = [] {
    auto* lib = new ClipLibrary;
    lib->Build();
    return lib;
  }();
  return *library;
}

double Rms(const AudioClip& c) {
  double sum = 0;
  for (int16_t s : c.samples) sum += double(s) * s;
  return std::sqrt(sum / double(c.samples.size())) / 32768.0;
}

// Mean rate of sign changes per second on the first channel: a rough brightness measure.
double CrossingsPerSecond(const AudioClip& c) {
  int n = 0;
  for (size_t i = 1; i < c.FrameCount(); ++i) {
    n += (c.samples[(i - 1) * c.channels] < 0) != (c.samples[i * c.channels] < 0);
  }
  return n / c.LengthSeconds();
}

struct Expected {
  const char* name;
  size_t variants;
  double minSeconds, maxSeconds;
  int channels;
};

constexpr Expected EXPECTED[] = {
    {"swoosh_low", 3, 0.25, 0.4, 1},   {"swoosh_mid", 3, 0.25, 0.4, 1},    {"swoosh_high", 3, 0.25, 0.4, 1},
    {"wall_hit", 3, 0.3, 0.6, 1},      {"parry", 3, 0.5, 1.2, 1},          {"wall_bump", 2, 0.15, 0.35, 1},
    {"snowball_bump", 2, 0.15, 0.35, 1}, {"ragdoll_hit", 3, 0.25, 0.5, 1}, {"button_click", 3, 0.03, 0.12, 1},
    {"toggle", 1, 0.03, 0.12, 1},      {"coins", 2, 0.4, 1.0, 1},          {"failed_action", 1, 0.2, 0.5, 1},
    {"win", 1, 1.3, 1.7, 1},           {"lose", 1, 1.3, 1.7, 1},           {"menu_music", 1, 60.0, 80.0, 2},
};

TEST(ClipLibraryTest, EveryClipIsAudibleCleanAndOfItsLength) {
  const ClipLibrary& lib = Library();
  EXPECT_EQ(lib.Names().size(), std::size(EXPECTED)) << "a list without an expected entry here";
  for (const Expected& e : EXPECTED) {
    const std::vector<AudioClip>& list = lib.List(e.name);
    ASSERT_EQ(list.size(), e.variants) << e.name;
    for (const AudioClip& c : list) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(c.name.rfind(e.name, 0), 0u) << "clip names start with their list's name";
      EXPECT_EQ(c.channels, e.channels);
      EXPECT_EQ(c.samples.size() % c.channels, 0u);
      EXPECT_GE(c.LengthSeconds(), e.minSeconds);
      EXPECT_LE(c.LengthSeconds(), e.maxSeconds);
      EXPECT_GT(Rms(c), 0.02) << "too quiet to hear";
      int peak = 0;
      size_t fullScale = 0;
      for (int16_t s : c.samples) {
        peak = std::max(peak, std::abs(int(s)));
        fullScale += std::abs(int(s)) >= 32767;
      }
      EXPECT_GT(peak, 32768 / 4) << "peak below -12 dBFS";
      EXPECT_LE(fullScale, c.samples.size() / 1000) << "clipping";
    }
  }
}

TEST(ClipLibraryTest, OneShotsStartAndEndQuietly) {
  const ClipLibrary& lib = Library();
  for (const Expected& e : EXPECTED) {
    if (std::string(e.name) == "menu_music") continue;  // a loop, checked on its own
    for (const AudioClip& c : lib.List(e.name)) {
      EXPECT_LE(std::abs(int(c.samples.front())), 200) << c.name << " starts with a click";
      EXPECT_LE(std::abs(int(c.samples.back())), 200) << c.name << " ends with a click";
      // The sound has died away by its end rather than being cut off.
      AudioClip tail;
      tail.samples.assign(c.samples.end() - 441, c.samples.end());
      EXPECT_LT(Rms(tail), 0.25 * Rms(c) + 0.002) << c.name << " is cut off while still loud";
    }
  }
}

TEST(ClipLibraryTest, VariantsDifferAndBuildsRepeat) {
  const ClipLibrary& lib = Library();
  ClipLibrary again;
  again.Build();
  ClipLibrary otherSeed;
  otherSeed.Build(2);
  for (const std::string& name : lib.Names()) {
    const auto& list = lib.List(name);
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].samples, again.List(name)[i].samples) << list[i].name << " differs between builds";
      for (size_t j = i + 1; j < list.size(); ++j) EXPECT_NE(list[i].samples, list[j].samples) << name << " variants are copies";
    }
  }
  EXPECT_NE(lib.List("swoosh_mid")[0].samples, otherSeed.List("swoosh_mid")[0].samples) << "the seed has no effect";
}

TEST(ClipLibraryTest, BuiltInTheBackgroundEveryClipComesOutBitForBitTheSame) {
  // While the worker runs, this thread asks for the clips from the last name to the first, so
  // some are made here, some there, some waited for, in another order than a plain build's.
  // Without the music, the music is listed, ready and empty, and every other clip the same.
  using Music = ClipLibrary::Music;
  struct Case {
    uint32_t seed;
    Music music;
  } cases[] = {{1, Music::LAST}, {1, Music::FIRST}, {2, Music::LAST}, {1, Music::NONE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", music " << static_cast<int>(c.music));
    ClipLibrary plain;
    plain.Build(c.seed);
    ClipLibrary background;
    background.BuildInBackground(c.seed, c.music);
    const std::vector<std::string> names = background.Names();
    ASSERT_EQ(names, plain.Names());
    // Listed at once, samples or not.
    for (const std::string& name : names) {
      const std::vector<AudioClip>* listed = background.Find(name);
      ASSERT_NE(listed, nullptr) << name;
      ASSERT_EQ(listed->size(), plain.List(name).size()) << name;
      for (size_t i = 0; i < listed->size(); ++i) {
        EXPECT_EQ((*listed)[i].name, plain.List(name)[i].name);
        EXPECT_EQ((*listed)[i].channels, plain.List(name)[i].channels);
      }
    }
    for (auto it = names.rbegin(); it != names.rend(); ++it)
      for (const AudioClip& clip : *background.Find(*it)) {
        background.Ensure(clip);
        EXPECT_TRUE(background.Ready(clip));
      }
    background.WaitUntilComplete();
    EXPECT_TRUE(background.IsComplete());
    for (const std::string& name : names)
      for (size_t i = 0; i < plain.List(name).size(); ++i) {
        if (c.music == Music::NONE && name == "menu_music")
          EXPECT_TRUE(background.List(name)[i].IsEmpty());
        else
          EXPECT_EQ(background.List(name)[i].samples, plain.List(name)[i].samples) << plain.List(name)[i].name;
      }
  }
}

TEST(ClipLibraryTest, TheMusicGivesUpWhenAskedToStop) {
  // A library torn down while its worker makes the music must not wait for the whole piece:
  // asked to stop, the composer leaves at once with a clip of the right kind and no samples.
  const std::atomic<bool> stop{true};
  const AudioClip abandoned = ComposeMenuMusic("menu_music_1", 7, &stop);
  EXPECT_EQ(abandoned.name, "menu_music_1");
  EXPECT_EQ(abandoned.channels, 2);
  EXPECT_TRUE(abandoned.IsEmpty());
  // A library made and dropped at once, its worker on the music, comes apart cleanly.
  ClipLibrary dropped;
  dropped.BuildInBackground(1, ClipLibrary::Music::FIRST);
}

TEST(ClipLibraryTest, SwooshPitchesRiseFromLowToHigh) {
  const ClipLibrary& lib = Library();
  auto meanRate = [&](const char* name) {
    double sum = 0;
    for (const AudioClip& c : lib.List(name)) sum += CrossingsPerSecond(c);
    return sum / double(lib.List(name).size());
  };
  const double low = meanRate("swoosh_low"), mid = meanRate("swoosh_mid"), high = meanRate("swoosh_high");
  EXPECT_LT(low * 1.3, mid);
  EXPECT_LT(mid * 1.3, high);
}

TEST(ClipLibraryTest, MenuMusicLoopsWithoutASeam) {
  const AudioClip& music = Library().List("menu_music").at(0);
  ASSERT_EQ(music.channels, 2);
  const size_t frames = music.FrameCount();
  for (int ch = 0; ch < 2; ++ch) {
    auto at = [&](size_t frame) { return int(music.samples[frame * 2 + ch]); };
    // The largest step between neighbouring samples anywhere inside the tune...
    int largestStep = 0;
    for (size_t i = 1; i < frames; ++i) largestStep = std::max(largestStep, std::abs(at(i) - at(i - 1)));
    // ...bounds the step from the last sample back to the first.
    const int seam = std::abs(at(0) - at(frames - 1));
    EXPECT_LE(seam, largestStep) << "channel " << ch;
    EXPECT_LT(seam, 2000) << "channel " << ch;
    // ...and it is in line with the steps on either side of it, as in a waveform that simply
    // carries on: notes ringing over the end continue at the start.
    const int nearby = std::max({std::abs(at(1) - at(0)), std::abs(at(2) - at(1)), std::abs(at(frames - 1) - at(frames - 2)),
                                 std::abs(at(frames - 2) - at(frames - 3))});
    EXPECT_LE(seam, 2 * nearby + 16) << "channel " << ch;
    // The tune is still sounding as it reaches the loop point: nothing fades out.
    AudioClip channel, tail;
    for (size_t i = 0; i < frames; ++i) channel.samples.push_back(music.samples[i * 2 + ch]);
    tail.samples.assign(channel.samples.end() - 2205, channel.samples.end());
    EXPECT_GT(Rms(tail), 0.25 * Rms(channel)) << "channel " << ch;
  }
}

TEST(ClipLibraryTest, MenuMusicRunsOverAMinuteWithoutRepeatingItself) {
  // No stretch of ten seconds sounds like the one before it (the old tune was one such stretch
  // looped), and another seed draws other tunes for the middle part.
  const AudioClip& music = Library().List("menu_music").at(0);
  ASSERT_GE(music.LengthSeconds(), 60.0);
  const size_t window = 10 * AudioClip::SAMPLE_RATE * 2;
  auto difference = [&](const AudioClip& a, size_t at, const AudioClip& b, size_t bt) {
    double diff = 0, energy = 0;
    for (size_t i = 0; i < window; ++i) {
      const double x = a.samples[at + i], y = b.samples[bt + i];
      diff += (x - y) * (x - y);
      energy += x * x + y * y;
    }
    return diff / std::max(energy, 1.0);
  };
  for (size_t at = window; at + window <= music.samples.size(); at += window)
    EXPECT_GT(difference(music, at - window, music, at), 0.2) << "at " << at / 2 / AudioClip::SAMPLE_RATE << " s";
  ClipLibrary other;
  other.Build(2);
  const AudioClip& tune = other.List("menu_music").at(0);
  ASSERT_EQ(tune.samples.size(), music.samples.size());
  const size_t middle = music.samples.size() / 2 - window / 2;
  EXPECT_GT(difference(music, middle, tune, middle), 0.2) << "the seed draws the middle part";
}

TEST(ClipLibraryTest, UnknownNamesGiveNothingAndSayOnce) {
  const ClipLibrary& lib = Library();
  ScopedLogCapture log;
  EXPECT_TRUE(lib.List("no_such_sound").empty());
  EXPECT_EQ(lib.Pick("no_such_sound", 0), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("no_such_sound"));

  const auto& coins = lib.List("coins");
  EXPECT_EQ(lib.Pick("coins", 0), &coins[0]);
  EXPECT_EQ(lib.Pick("coins", 3), &coins[1]);  // indices wrap around the variants

  ClipLibrary unbuilt;
  EXPECT_FALSE(unbuilt.IsBuilt());
  EXPECT_TRUE(unbuilt.List("coins").empty());
  EXPECT_TRUE(log.Contains("not been built"));
}

}  // namespace
}  // namespace fb
