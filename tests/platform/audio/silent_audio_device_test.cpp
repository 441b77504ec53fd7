/*
 * Exercises the device that plays nothing but keeps a record of each accepted play. One-shots and
 * sources go into the same list of records, and the tests read back clip, loudness, sequence
 * number and source from it. Time moves when a test sets it, so spacing between one-shots and the
 * end of a clip can be checked exactly, without waiting. The last tests cover bus volumes, a
 * source left behind by its device, and the factory's headless choice.
 */
#include "platform/audio/silent_audio_device.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/log.h"

namespace fb {
namespace {

// Makes a one-channel clip of constant samples. The sample count is seconds times the rate, cut
// down to a whole number.
AudioClip Clip(const char* name, double seconds) {
  return AudioClip{name, 1, std::vector<int16_t>(size_t(seconds * AudioClip::SAMPLE_RATE), 100)};
}

TEST(SilentAudioDeviceTest, RecordsOneShotsInOrderWithClampedLoudnessAndPan) {
  SilentAudioDevice dev;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* clip;
    float loudness;
    float recorded;
    float pan;
    float recordedPan;
  };
  // Loudness is held to 0..1 and pan to -1..1, so 1.7 is recorded as 1 and a pan of 3 as 1. NaN
  // needs care of its own, since its comparisons are all false: both values must come out as 0.
  const Case cases[] = {{"a", 0.5f, 0.5f, 0.0f, 0.0f},  {"b", 1.7f, 1.0f, -0.4f, -0.4f}, {"c", -1.0f, 0.0f, 3.0f, 1.0f},
                        {"d", nan, 0.0f, nan, 0.0f}, {"e", 0.0f, 0.0f, -2.0f, -1.0f}};
  double time = 0;
  for (const Case& c : cases) {
    dev.SetTime(time += 0.25);
    EXPECT_TRUE(dev.PlayOneShot(Clip(c.clip, 0.1), c.loudness, c.pan));
  }
  // The refused clip must leave no record and no count; the sizes checked below allow for the
  // table's cases alone.
  EXPECT_FALSE(dev.PlayOneShot(AudioClip{"empty", 1, {}}, 1.0f)) << "an empty clip is not a play";

  const auto records = dev.Records();
  ASSERT_EQ(records.size(), std::size(cases));
  for (size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    EXPECT_EQ(r.clip, cases[i].clip);
    EXPECT_EQ(r.loudness, cases[i].recorded) << r.clip;
    EXPECT_EQ(r.pan, cases[i].recordedPan) << r.clip;
    EXPECT_EQ(r.sequence, i + 1);
    EXPECT_DOUBLE_EQ(r.time, 0.25 * double(i + 1));
    EXPECT_TRUE(r.oneShot);
    // One-shots belong to no source and carry -1, while real sources are numbered from 0 up.
    EXPECT_EQ(r.source, -1);
    EXPECT_EQ(r.bus, AudioDevice::Bus::EFFECTS);
  }
  EXPECT_EQ(dev.PlayCount(), std::size(cases));
}

TEST(SilentAudioDeviceTest, AKindGivenASpacingIsDroppedWhenItComesTooSoon) {
  // Bumps at least 0.3 s apart, whichever variant; other clips as they come.
  SilentAudioDevice dev;
  // The key "bump" covers bump_1 and bump_2 together. The gap runs from the last bump that played,
  // not the last one asked for: the drop at 0.29 does not hold back the one at 0.3, which is
  // exactly 0.3 after the play at 0.0.
  dev.SetOneShotSpacing("bump", 0.3);
  const struct {
    double at;
    const char* clip;
    bool plays;
  } cases[] = {{0.0, "bump_1", true},  {0.1, "bump_2", false}, {0.1, "swoosh_1", true}, {0.29, "bump_1", false},
               {0.3, "bump_2", true},  {0.31, "swoosh_1", true}, {1.0, "bump_1", true}};
  for (const auto& c : cases) {
    dev.SetClock(c.at);
    EXPECT_EQ(dev.PlayOneShot(Clip(c.clip, 0.05), 0.3f), c.plays) << c.clip << " at " << c.at;
  }
  EXPECT_EQ(dev.PlayCount(), 5u);
  // The clock still stands at 1.0, when the last bump played, so this one would be dropped if the
  // spacing still held.
  dev.SetOneShotSpacing("bump", 0);
  EXPECT_TRUE(dev.PlayOneShot(Clip("bump_1", 0.05), 0.3f)) << "a spacing of 0 lifts it";
}

TEST(SilentAudioDeviceTest, SourcesKeepTheirState) {
  SilentAudioDevice dev;
  auto music = dev.CreateSource(AudioDevice::Bus::MUSIC);
  auto other = dev.CreateSource(AudioDevice::Bus::EFFECTS);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(music->Volume(), 1.0f);
  EXPECT_EQ(music->ClipName(), "");

  music->SetVolume(0.4f);
  music->Play(Clip("menu_music_1", 10.0), true);
  other->Play(Clip("hum", 1.0), false);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->IsLooping());
  EXPECT_EQ(music->ClipName(), "menu_music_1");
  EXPECT_FALSE(other->IsLooping());

  const auto records = dev.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].clip, "menu_music_1");
  EXPECT_FALSE(records[0].oneShot);
  EXPECT_TRUE(records[0].loop);
  // The record takes the source's volume at the moment of Play, which is why SetVolume comes first
  // above.
  EXPECT_FLOAT_EQ(records[0].loudness, 0.4f);
  EXPECT_EQ(records[0].bus, AudioDevice::Bus::MUSIC);
  EXPECT_NE(records[0].source, records[1].source);
  EXPECT_GE(records[1].source, 0);

  music->SetVolume(2.0f);
  EXPECT_EQ(music->Volume(), 1.0f);
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(music->ClipName(), "menu_music_1");
}

TEST(SilentAudioDeviceTest, NonLoopingSourcesFinishWithTimeAndStopAllStopsEverything) {
  SilentAudioDevice dev;
  auto once = dev.CreateSource();
  auto loop = dev.CreateSource();
  dev.SetTime(5.0);
  once->Play(Clip("sting", 1.5), false);
  loop->Play(Clip("music", 1.0), true);
  // The sting starts at 5.0 and lasts 1.5 s, so it ends at 6.5; the two times checked lie on
  // either side of that.
  dev.SetTime(6.4);
  EXPECT_TRUE(once->IsPlaying());
  dev.SetTime(6.6);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_TRUE(loop->IsPlaying()) << "a loop does not finish";

  dev.StopAll();
  EXPECT_FALSE(loop->IsPlaying());
  loop->Play(Clip("music", 1.0), true);
  EXPECT_TRUE(loop->IsPlaying()) << "a source plays again after StopAll";
}

TEST(SilentAudioDeviceTest, KeepsTheLatestRecordsAndKeepsCounting) {
  SilentAudioDevice dev;
  const AudioClip clip = Clip("tick", 0.01);
  const size_t extra = 10;
  // With ten plays more than the history holds, the oldest ten records fall out and the first one
  // kept has sequence 11.
  for (size_t i = 0; i < SilentAudioDevice::HISTORY + extra; ++i) dev.PlayOneShot(clip, 1.0f);
  auto records = dev.Records();
  ASSERT_EQ(records.size(), SilentAudioDevice::HISTORY);
  EXPECT_EQ(records.front().sequence, extra + 1);
  EXPECT_EQ(records.back().sequence, SilentAudioDevice::HISTORY + extra);
  EXPECT_EQ(dev.PlayCount(), SilentAudioDevice::HISTORY + extra);

  // Clearing resets the records and the count but not the sequence.
  dev.ClearRecords();
  EXPECT_TRUE(dev.Records().empty());
  EXPECT_EQ(dev.PlayCount(), 0u);
  dev.PlayOneShot(clip, 1.0f);
  EXPECT_EQ(dev.Records().at(0).sequence, SilentAudioDevice::HISTORY + extra + 1) << "sequence numbers never repeat";
}

TEST(SilentAudioDeviceTest, BusVolumesAreClamped) {
  SilentAudioDevice dev;
  EXPECT_EQ(dev.BusVolume(AudioDevice::Bus::MUSIC), 1.0f);
  dev.SetBusVolume(AudioDevice::Bus::MUSIC, 0.25f);
  dev.SetBusVolume(AudioDevice::Bus::EFFECTS, 3.0f);
  EXPECT_EQ(dev.BusVolume(AudioDevice::Bus::MUSIC), 0.25f);
  EXPECT_EQ(dev.BusVolume(AudioDevice::Bus::EFFECTS), 1.0f);
}

TEST(SilentAudioDeviceTest, SourcesMayOutliveTheirDevice) {
  // Declared outside the block so that the device is destroyed first. The source must then report
  // that it is not playing, and still accept calls.
  std::unique_ptr<AudioSource> source;
  {
    SilentAudioDevice dev;
    source = dev.CreateSource();
    source->Play(Clip("music", 1.0), true);
  }
  EXPECT_FALSE(source->IsPlaying());
  source->Play(Clip("music", 1.0), true);
  source->SetVolume(0.5f);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST(SilentAudioDeviceTest, HeadlessFactoryGivesTheSilentDeviceQuietly) {
  ScopedLogCapture log;
  // The capture has to exist before the device is opened, or lines logged while opening would be
  // missed.
  auto dev = OpenAudioDevice(true);
  ASSERT_NE(dev, nullptr);
  EXPECT_TRUE(dev->IsSilent());
  EXPECT_STREQ(dev->Name(), "silent");
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace fb
