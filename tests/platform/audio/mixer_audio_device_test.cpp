#include "platform/audio/mixer_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/clip_library.h"
#include "platform/core/log.h"

namespace fb {
namespace {

// Runs with SDL's dummy driver so that the tests need no sound hardware and make no noise.
class MixerAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before Open, since SDL looks at the variable when it starts its audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    dev_ = MixerAudioDevice::Open(&error);
    // A skip in SetUp also keeps the test body from running, so the bodies can use dev_ without a
    // null check.
    if (!dev_) GTEST_SKIP() << "SDL_mixer could not open the dummy audio driver: " << error;
  }

  // A mono square wave, 50 samples up and 50 down, at roughly a tenth of full scale. The name is
  // passed through so that a test can recognise the clip by ClipName.
  static AudioClip Tone(const char* name, double seconds) {
    AudioClip c{name, 1, std::vector<int16_t>(size_t(seconds * AudioClip::SAMPLE_RATE))};
    for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = int16_t(i % 100 < 50 ? 3000 : -3000);
    return c;
  }

  std::unique_ptr<MixerAudioDevice> dev_;
};

TEST_F(MixerAudioDeviceTest, OpensWithEnoughChannels) {
  EXPECT_FALSE(dev_->IsSilent());
  EXPECT_EQ(dev_->DriverName(), "dummy");
  EXPECT_GE(dev_->ChannelCount(), MixerAudioDevice::EFFECT_CHANNELS + MixerAudioDevice::SOURCE_CHANNELS);
  EXPECT_GE(MixerAudioDevice::EFFECT_CHANNELS, 32);

  std::string error;
  EXPECT_EQ(MixerAudioDevice::Open(&error), nullptr) << "a second device while one is open";
  EXPECT_NE(error.find("already open"), std::string::npos) << error;
}

TEST_F(MixerAudioDeviceTest, PlaysEveryClipOfTheLibrary) {
  ClipLibrary lib;
  lib.Build();
  for (const std::string& name : lib.Names()) {
    for (const AudioClip& clip : lib.List(name)) {
      dev_->Preload(clip);
      EXPECT_TRUE(dev_->PlayOneShot(clip, 0.5f)) << clip.name;
    }
  }
  EXPECT_FALSE(dev_->PlayOneShot(AudioClip{"empty", 1, {}}, 1.0f));
  dev_->StopAll();
}

TEST_F(MixerAudioDeviceTest, OneShotsNeverTakeASourceChannel) {
  auto music = dev_->CreateSource(AudioDevice::Bus::MUSIC);
  music->SetVolume(0.3f);
  // Looping matters: a music clip that simply ran out would look the same as one that lost its
  // channel.
  music->Play(Tone("music", 2.0), true);
  ASSERT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->IsLooping());
  EXPECT_EQ(music->ClipName(), "music");

  // Far more overlapping one-shots than there are channels: each one is played, cutting the
  // oldest one-shot, and the music keeps its channel.
  const AudioClip hit = Tone("hit", 1.0);
  for (int i = 0; i < 3 * MixerAudioDevice::EFFECT_CHANNELS; ++i) EXPECT_TRUE(dev_->PlayOneShot(hit, 1.0f)) << i;
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FLOAT_EQ(music->Volume(), 0.3f);

  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(MixerAudioDeviceTest, SourcesBeyondTheReservedChannelsStaySilent) {
  std::vector<std::unique_ptr<AudioSource>> sources;
  // The vector keeps these sources alive, and with them every reserved channel, so the two created
  // next find none left.
  for (int i = 0; i < MixerAudioDevice::SOURCE_CHANNELS; ++i) sources.push_back(dev_->CreateSource());
  ScopedLogCapture log;
  auto extra = dev_->CreateSource();
  auto another = dev_->CreateSource();
  EXPECT_EQ(log.Lines().size(), 1u) << "one line, however many extra sources";
  // A source without a channel still takes the clip and reports its name, but never counts as
  // playing.
  extra->Play(Tone("x", 1.0), true);
  EXPECT_FALSE(extra->IsPlaying());
  EXPECT_EQ(extra->ClipName(), "x");

  // Freeing a source frees its channel for the next one.
  sources.pop_back();
  auto reused = dev_->CreateSource();
  reused->Play(Tone("y", 1.0), true);
  EXPECT_TRUE(reused->IsPlaying());
}

TEST_F(MixerAudioDeviceTest, BusVolumesAndStopAll) {
  dev_->SetBusVolume(AudioDevice::Bus::MUSIC, 0.5f);
  // Negative volumes are clamped to zero.
  dev_->SetBusVolume(AudioDevice::Bus::EFFECTS, -1.0f);
  EXPECT_EQ(dev_->BusVolume(AudioDevice::Bus::MUSIC), 0.5f);
  EXPECT_EQ(dev_->BusVolume(AudioDevice::Bus::EFFECTS), 0.0f);
  auto music = dev_->CreateSource();
  music->Play(Tone("music", 1.0), true);
  EXPECT_TRUE(music->IsPlaying()) << "a quiet bus still plays";
  dev_->StopAll();
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(MixerAudioDeviceTest, ForgottenAndReplacedClipsReload) {
  AudioClip clip = Tone("first", 0.5);
  EXPECT_TRUE(dev_->PlayOneShot(clip, 1.0f));
  dev_->ForgetClips();
  EXPECT_TRUE(dev_->PlayOneShot(clip, 1.0f));
  clip.name = "second";  // the same samples under another name
  EXPECT_TRUE(dev_->PlayOneShot(clip, 1.0f));
}

// Stereo clips are played from the clip's own samples, mono ones from a converted copy: in
// both cases the device must keep what it plays after the clip is gone, and let it go when it
// forgets its clips or closes while the sound still plays (valgrind shows the mixer reading
// freed samples if not; the sanitizer does not see into SDL's own mixing).
TEST_F(MixerAudioDeviceTest, ClipsMayBeDestroyedOncePlayed) {
  auto music = dev_->CreateSource();
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    {
      AudioClip clip = Tone("loop", 0.1);
      clip.channels = channels;
      music->Play(clip, true);
      AudioClip shot = Tone("shot", 0.5);
      shot.channels = channels;
      EXPECT_TRUE(dev_->PlayOneShot(shot, 1.0f));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the mixer loops over freed clips' samples
    EXPECT_TRUE(music->IsPlaying());
    dev_->ForgetClips();
    EXPECT_FALSE(music->IsPlaying()) << "a forgotten clip stops";
  }

  // A played clip written to afterwards is a new clip to the device; the old sound plays on.
  AudioClip clip = Tone("edited", 0.1);
  clip.channels = 2;
  music->Play(clip, true);
  const int16_t* played = clip.samples.Share()->data();
  clip.samples[0] = 0;
  EXPECT_NE(clip.samples.data(), played);
  EXPECT_TRUE(dev_->PlayOneShot(clip, 1.0f));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_TRUE(music->IsPlaying());
  dev_.reset();  // closes with both chunks playing
}

TEST_F(MixerAudioDeviceTest, SourcesMayOutliveTheirDevice) {
  auto music = dev_->CreateSource();
  music->Play(Tone("music", 1.0), true);
  // Destroys the device while the source still exists. The calls on the source after this must do
  // nothing harmful, and the Open at the end needs the old device gone.
  dev_.reset();
  EXPECT_FALSE(music->IsPlaying());
  music->Play(Tone("music", 1.0), true);
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
  // The device closed fully, so another can be opened.
  std::string error;
  EXPECT_NE(MixerAudioDevice::Open(&error), nullptr) << error;
}

// Not a fixture test: the fixture's own open device would make the mixer refuse to open here.
TEST(OpenAudioDeviceTest, UsesTheMixerWhenItCanAndFallsBackWithOneLine) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    auto dev = OpenAudioDevice(false);
    ASSERT_NE(dev, nullptr);
    if (dev->IsSilent()) GTEST_SKIP() << "SDL_mixer could not open the dummy driver; see the log line above";
    EXPECT_STREQ(dev->Name(), "sdl_mixer");
  }
  // The first device was closed by the end of its block, so the failure below comes from the
  // unknown driver name and not from a device already being open.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    ScopedLogCapture log;
    auto dev = OpenAudioDevice(false);
    ASSERT_NE(dev, nullptr);
    EXPECT_TRUE(dev->IsSilent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no sound device"));
    AudioClip clip{"x", 1, {1, 2, 3}};
    EXPECT_TRUE(dev->PlayOneShot(clip, 1.0f)) << "the fallback device accepts plays";
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace fb
