// The mix bus: the limiter on its own, and the real mixer device writing its output through
// SDL's disk driver, so the samples a player would hear can be read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/clip_library.h"
#include "platform/audio/mix_limiter.h"
#include "platform/audio/mixer_audio_device.h"

namespace fb {
namespace {

std::vector<int16_t> Square(size_t frames, int amplitude) {
  std::vector<int16_t> s(frames * 2);
  for (size_t f = 0; f < frames; ++f) s[2 * f] = s[2 * f + 1] = int16_t(f % 64 < 32 ? amplitude : -amplitude);
  return s;
}

int Peak(const std::vector<int16_t>& s, size_t from = 0) {
  int p = 0;
  for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(int(s[i])));
  return p;
}

TEST(MixLimiterTest, GivesTheHeadroomBackBelowTheCeilingAndHoldsLoudBlocksUnderIt) {
  struct Case {
    const char* what;
    int amplitude;
    int expectedPeak;  // after the limiter, within one step
  };
  MixLimiter probe(0.89f, 2.0f, 0.25f, 44100);
  const int ceiling = probe.CeilingSample();
  const Case cases[] = {
      {"silence", 0, 0},
      {"a quiet mix is raised by the makeup gain", 4000, 8000},
      {"a mix that the makeup would push past the ceiling", 16000, ceiling},
      {"a saturated sum", 32767, ceiling},
      {"the most negative sample", 32768, ceiling},
  };
  for (const Case& c : cases) {
    MixLimiter lim(0.89f, 2.0f, 0.25f, 44100);
    std::vector<int16_t> s = Square(512, std::min(c.amplitude, 32767));
    if (c.amplitude == 32768) s[7] = -32768;
    lim.Process(s.data(), 512);
    EXPECT_NEAR(Peak(s), c.expectedPeak, 1) << c.what;
    EXPECT_LT(Peak(s), 32767) << c.what;
  }
}

TEST(MixLimiterTest, RecoversItsGainAfterALoudMomentWithoutAJump) {
  MixLimiter lim(0.89f, 2.0f, 0.25f, 44100);
  std::vector<int16_t> loud = Square(512, 30000);
  lim.Process(loud.data(), 512);
  EXPECT_LT(lim.Gain(), 1.0f);
  const float afterLoud = lim.Gain();
  // Quiet blocks afterwards: the gain climbs a little per block, back near the makeup within a second.
  float last = afterLoud;
  for (int block = 0; block < 100; ++block) {
    std::vector<int16_t> quiet = Square(512, 1000);
    lim.Process(quiet.data(), 512);
    EXPECT_GE(lim.Gain(), last);
    EXPECT_LT(lim.Gain() - last, 0.25f) << "block " << block;
    last = lim.Gain();
  }
  EXPECT_GT(last, 1.95f);
}

// The real device on SDL's disk driver: whatever it mixes is written to a file at the pace of
// a sound card, 44100 Hz 16-bit stereo.
class MixerOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::filesystem::temp_directory_path() / ("fb_mix_" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    std::string error;
    dev_ = MixerAudioDevice::Open(&error);
    if (!dev_) GTEST_SKIP() << "SDL_mixer could not open the disk audio driver: " << error;
  }
  void TearDown() override {
    dev_.reset();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::error_code ec;
    std::filesystem::remove(file_, ec);
  }
  // Closes the device and reads what it wrote.
  std::vector<int16_t> Output() {
    dev_.reset();
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
  }
  static void Listen(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

  std::filesystem::path file_;
  std::unique_ptr<MixerAudioDevice> dev_;
};

TEST_F(MixerOutputTest, TheLoudestMomentOfAFightStaysBelowFullScale) {
  ClipLibrary lib;
  lib.Build();
  // Music and every impact the game has, all at full volume and all at once, again and again:
  // more parries, kills and wall hits than a crowd of fighters could make.
  auto music = dev_->CreateSource(AudioDevice::Bus::MUSIC);
  music->Play(lib.List("menu_music").front(), true);
  const char* loudest[] = {"parry", "ragdoll_hit", "wall_hit", "wall_bump", "swoosh_low", "win", "lose"};
  for (int round = 0; round < 3; ++round) {
    for (int repeat = 0; repeat < 2; ++repeat)
      for (const char* name : loudest)
        for (const AudioClip& clip : lib.List(name)) dev_->PlayOneShot(clip, 1.0f, repeat ? -1.0f : 1.0f);
    Listen(0.2);
  }
  Listen(0.3);
  const std::vector<int16_t> out = Output();
  ASSERT_GT(out.size(), size_t(44100)) << "the disk driver wrote less than half a second";
  const int peak = Peak(out);
  EXPECT_LT(peak, 32767) << "an output sample at full scale";
  EXPECT_GT(peak, 16000) << "the limiter must not turn the fight down to a whisper";
}

TEST_F(MixerOutputTest, OneShotsArePannedAndCentredOnesReachBothSides) {
  AudioClip tone{"tone", 1, std::vector<int16_t>(AudioClip::SAMPLE_RATE / 4)};
  for (size_t i = 0; i < tone.samples.size(); ++i) tone.samples[i] = int16_t(i % 100 < 50 ? 6000 : -6000);
  dev_->PlayOneShot(tone, 1.0f, 1.0f);  // at the right edge
  Listen(0.4);
  dev_->PlayOneShot(tone, 1.0f, 0.0f);
  Listen(0.4);
  const std::vector<int16_t> out = Output();
  // Split the output into its loud stretches: the first is the panned tone, the second the centred.
  struct Side {
    double left = 0, right = 0;
  };
  std::vector<Side> stretches;
  bool inside = false;
  for (size_t f = 0; f + 1 < out.size(); f += 2) {
    const bool loud = std::abs(out[f]) > 500 || std::abs(out[f + 1]) > 500;
    if (loud && !inside) stretches.emplace_back();
    inside = loud || (inside && f % 2048 != 0);
    if (loud) {
      stretches.back().left = std::max(stretches.back().left, double(std::abs(out[f])));
      stretches.back().right = std::max(stretches.back().right, double(std::abs(out[f + 1])));
    }
  }
  ASSERT_GE(stretches.size(), 2u);
  const PanGains edge = PanGainsOf(1.0f);
  EXPECT_NEAR(stretches[0].left / stretches[0].right, edge.left, 0.05) << "the far side drops";
  EXPECT_NEAR(stretches.back().left / stretches.back().right, 1.0, 0.02) << "a centred sound is even";
  EXPECT_NEAR(stretches.back().right, stretches[0].right, stretches[0].right * 0.02) << "the near side keeps its level";
}

TEST(PanGainsTest, TheNearSideKeepsItsLevelAndTheFarSideDrops) {
  struct Case {
    float pan, left, right;
  };
  const Case cases[] = {{0.0f, 1.0f, 1.0f},
                        {1.0f, 1.0f - PAN_DEPTH, 1.0f},
                        {-0.5f, 1.0f, 1.0f - PAN_DEPTH * 0.5f},
                        {7.0f, 1.0f - PAN_DEPTH, 1.0f},
                        {std::nanf(""), 1.0f, 1.0f}};
  for (const Case& c : cases) {
    const PanGains g = PanGainsOf(c.pan);
    EXPECT_FLOAT_EQ(g.left, c.left) << c.pan;
    EXPECT_FLOAT_EQ(g.right, c.right) << c.pan;
  }
}

}  // namespace
}  // namespace fb
