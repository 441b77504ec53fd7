// The sound player against the silent device's record of what played at which loudness.
#include <gtest/gtest.h>

#include <set>

#include "fx/audio_output.h"
#include "fx/audio_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "support/probe.h"

namespace fb {
namespace {

// Records like the silent device but counts as one that plays, so its clips are made as for
// a window: the music first, with its samples.
class ListeningDevice : public SilentAudioDevice {
 public:
  bool IsSilent() const override { return false; }
};

// Each test gets a fresh engine with one audio device. The engine's module owns the device, so the
// raw pointer kept here is valid only as long as that engine lives.
class AudioPlayerTest : public testing::Test {
 protected:
  void SetUp() override { Install(std::make_unique<SilentAudioDevice>()); }
  // May be called again within a test: assigning the new engine destroys the previous one, with
  // its players and device, so references taken before the call must not be used afterwards.
  void Install(std::unique_ptr<SilentAudioDevice> dev) {
    EngineConfig cfg;
    // The random choice test replays the engine's draws from a generator seeded with the same 11,
    // so the two numbers must change together.
    cfg.seed = 11;
    engine = std::make_unique<Engine>(cfg);
    // Taken before the move below, which leaves dev null.
    device = dev.get();
    engine->AddModule<AudioOutput>(*engine, std::move(dev));
  }
  // Each call adds another player to the same engine, so a later player sees the settings an
  // earlier one stored.
  AudioPlayer& MakePlayer() {
    Entity* e = engine->CreateEntity(AudioPlayer::AUDIO_PLAYER_OBJECT_NAME);
    return *e->AddComponent<AudioPlayer>();
  }
  // Leaves out looping plays such as the music. The result is a copy, so it stays as it was when
  // the device's records are cleared or grow.
  std::vector<SilentAudioDevice::Record> OneShots() const {
    std::vector<SilentAudioDevice::Record> out;
    for (auto& r : device->Records())
      if (r.oneShot) out.push_back(r);
    return out;
  }
  std::unique_ptr<Engine> engine;
  SilentAudioDevice* device = nullptr;
};

TEST_F(AudioPlayerTest, VolumesStartFromTheStoreAndAreWrittenAtOnce) {
  AudioPlayer& fresh = MakePlayer();
  EXPECT_EQ(fresh.AudioVolume(), 1.0f);
  EXPECT_EQ(fresh.MusicVolume(), 1.0f);
  EXPECT_EQ(fresh.audioSliderValue, 1.0f);
  EXPECT_EQ(fresh.musicSliderValue, 1.0f);

  fresh.SetAudioVolume(0.25f);
  fresh.SetMusicVolume(0.5f);
  // No frame has run since the setters, so the value can only be here if the setter itself wrote
  // it.
  EXPECT_EQ(engine->Settings().GetFloat("AudioVolume"), 0.25f);
  EXPECT_EQ(engine->Settings().GetFloat("MusicVolume"), 0.5f);
  EXPECT_EQ(fresh.musicSource->Volume(), 0.5f);

  // The second player shares the engine's store and starts from 0.25 and 0.5 instead of the
  // default 1.
  AudioPlayer& next = MakePlayer();
  EXPECT_EQ(next.AudioVolume(), 0.25f);
  EXPECT_EQ(next.musicSliderValue, 0.5f);
  EXPECT_EQ(next.musicSource->Volume(), 0.5f);
}

TEST_F(AudioPlayerTest, EveryClipListIsFilled) {
  AudioPlayer& p = MakePlayer();
  for (auto list : {p.lowPitchSwooshes, p.midPitchSwooshes, p.highPitchSwooshes, p.wallHits, p.parries, p.wallBumps,
                    p.snowballBumps, p.ragdollHits, p.buttonClicks}) {
    // An assertion that ends the test, because the next line dereferences the pointer.
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->empty());
  }
  for (auto clip : {p.win, p.lose, p.toggleClick, p.coinsSound, p.failedAction, p.musicClip}) EXPECT_NE(clip, nullptr);
}

TEST_F(AudioPlayerTest, DistanceDropOff) {
  // The expected loudness is volume times effects volume, times 1 - distance / maxDistance when
  // the drop-off applies. At 10 of 20 units with effects at 0.5 that is 1 * 0.5 * 0.5 = 0.25, and
  // at 35 of 20 it stops at 0 instead of going negative. A loudness of 0 still counts as a play;
  // only the zero hearing distance, which would divide by zero, leaves no record.
  struct Case {
    const char* name;
    float volume;
    bool dropoff;
    float distance, maxDistance;
    float audioVolume;
    float loudness;  // < 0: nothing plays
  } cases[] = {
      {"enemy 10 units away", 1.0f, true, 10, 20, 1.0f, 0.5f},
      {"enemy 10 units away, quieter effects", 1.0f, true, 10, 20, 0.5f, 0.25f},
      {"enemy 5 units away", 1.0f, true, 5, 20, 1.0f, 0.75f},
      {"enemy at the hearing limit", 1.0f, true, 20, 20, 1.0f, 0.0f},
      {"enemy beyond it", 1.0f, true, 35, 20, 1.0f, 0.0f},
      {"the player's own sound", 1.0f, false, 0, 20, 0.8f, 0.8f},
      {"snowball bump", 0.3f, false, 0, 20, 1.0f, 0.3f},
      {"zero hearing distance", 1.0f, true, 0, 0, 1.0f, -1},
      {"effects muted", 1.0f, false, 0, 20, 0.0f, 0.0f},
  };
  AudioPlayer& p = MakePlayer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One player serves all cases, so the earlier plays must go before the count of one below can
    // hold.
    device->ClearRecords();
    p.SetAudioVolume(c.audioVolume);
    // With a delay of 0 the sound reaches the device within the call, so no frame is needed before
    // reading the records.
    p.PlayRandomClip(p.parries, c.volume, 0, c.dropoff, c.distance, c.maxDistance);
    auto plays = OneShots();
    if (c.loudness < 0) {
      EXPECT_TRUE(plays.empty());
    } else {
      ASSERT_EQ(plays.size(), 1u);
      EXPECT_NEAR(plays[0].loudness, c.loudness, 1e-6f);
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // check.
      EXPECT_EQ(plays[0].clip.rfind("parry_", 0), 0u);
    }
  }
}

TEST_F(AudioPlayerTest, RandomChoiceIsDrawnEvenWhenNothingPlays) {
  AudioPlayer& p = MakePlayer();
  // Stays in step with the engine's generator only while nothing else draws from it, the making of
  // the player included.
  Random replay(11);
  // Two draws for two requests; the first one is silenced by a zero hearing distance.
  p.PlayRandomClip(p.parries, 1, 0, true, 0, 0);
  // The result is dropped; the call only moves the replay past the silenced request. Had the
  // player skipped that draw, its button sound would use the first number while the test expects
  // the second.
  replay.Range(0, static_cast<int>(p.parries->size()));
  p.PlayButtonSound();
  int expected = replay.Range(0, static_cast<int>(p.buttonClicks->size()));
  auto plays = OneShots();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, (*p.buttonClicks)[static_cast<size_t>(expected)].name);
}

TEST_F(AudioPlayerTest, ButtonSoundCoversEveryVariantAndNothingWithoutClicks) {
  AudioPlayer& p = MakePlayer();
  std::set<std::string> heard;
  // The seed is fixed, so whether 60 presses reach every variant does not change from run to run.
  for (int i = 0; i < 60; ++i) p.PlayButtonSound();
  for (auto& r : OneShots()) heard.insert(r.clip);
  EXPECT_EQ(heard.size(), p.buttonClicks->size());

  device->ClearRecords();
  std::vector<AudioClip> none;
  // The list is borrowed by pointer, and the field is set to null further down before this local
  // vector goes away.
  p.buttonClicks = &none;
  p.PlayButtonSound();
  p.buttonClicks = nullptr;
  p.PlayButtonSound();
  p.PlayRandomClip(nullptr, 1, 0, false, 0, 20);
  EXPECT_TRUE(OneShots().empty());
}

TEST_F(AudioPlayerTest, DelayedSoundUsesTheEffectsVolumeOfItsMoment) {
  AudioPlayer& p = MakePlayer();
  // Half the hearing distance halves the sound, and the effects volume set after the request
  // halves it again: 1 * 0.5 * 0.5 = 0.25. A volume fixed at the time of the request would give
  // 0.5.
  p.PlayRandomClip(p.wallHits, 1.0f, 0.5f, true, 10, 20);
  EXPECT_TRUE(OneShots().empty());
  p.SetAudioVolume(0.5f);
  test::Frames(*engine, 20, 0.02f);  // 0.4 s
  EXPECT_TRUE(OneShots().empty());
  // Brings the total to 0.6 s, past the 0.5 s delay.
  test::Frames(*engine, 10, 0.02f);
  auto plays = OneShots();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_NEAR(plays[0].loudness, 0.25f, 1e-6f);
}

TEST_F(AudioPlayerTest, MusicFadesOutLinearlyOverOneSecond) {
  struct Case {
    float musicVolume;
  } cases[] = {{1.0f}, {0.6f}, {0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.musicVolume);
    AudioPlayer& p = MakePlayer();
    p.SetMusicVolume(c.musicVolume);
    p.SetMusic(true);
    ASSERT_TRUE(p.musicSource->IsPlaying());
    EXPECT_TRUE(p.musicSource->IsLooping());
    engine->Tick(0.1f);
    p.SetMusic(false);
    EXPECT_FLOAT_EQ(p.musicSource->Volume(), c.musicVolume);  // the first frame is at full volume
    std::vector<float> volumes;
    // Twelve frames of 0.1 s make 1.2 s, enough to pass the end of the fade.
    for (int i = 0; i < 12; ++i) {
      engine->Tick(0.1f);
      volumes.push_back(p.musicSource->Volume());
    }
    // Each frame takes off a tenth of the starting volume: from 0.6 the first reads 0.54 and the
    // eighth 0.12. The frames around the one second mark are not compared, only the state after
    // them.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(volumes[static_cast<size_t>(i)], c.musicVolume * (0.9f - 0.1f * i), 1e-4f);
    EXPECT_FALSE(p.musicSource->IsPlaying());
    // Once stopped, the source is back at the chosen volume, so the next start is not silent.
    EXPECT_FLOAT_EQ(p.musicSource->Volume(), c.musicVolume);
  }
}

TEST_F(AudioPlayerTest, MusicAskedForBeforeItIsMadeStartsOnceItIsThere) {
  // The music is still being made when the player wakes. Asked to play, the music source
  // counts as playing at once and the device starts it at the first frame after the clip is
  // ready; stopped before then, it never starts.
  struct Case {
    const char* name;
    bool stopFirst;
  } cases[] = {{"left playing", false}, {"stopped before the clip was made", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case brings a new clip library; in a shared one the second case would
    // find the music already made.
    Install(std::make_unique<ListeningDevice>());
    AudioPlayer& p = MakePlayer();
    const ClipLibrary& clips = AudioOutput::Of(*engine).Clips();
    ASSERT_NE(p.musicClip, nullptr);
    ASSERT_FALSE(clips.Ready(*p.musicClip)) << "this machine made the music before the player woke";
    p.SetMusic(true);
    EXPECT_TRUE(p.musicSource->IsPlaying());
    EXPECT_EQ(p.musicSource->ClipName(), "menu_music_1");
    if (c.stopFirst) p.musicSource->Stop();
    // Blocks until the clips are made, so a single frame is enough however slow the machine is.
    clips.WaitUntilComplete();
    engine->Tick(0.02f);
    auto records = device->Records();
    if (c.stopFirst) {
      EXPECT_TRUE(records.empty());
      EXPECT_FALSE(p.musicSource->IsPlaying());
    } else {
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0].clip, "menu_music_1");
      EXPECT_TRUE(records[0].loop);
      EXPECT_TRUE(p.musicSource->IsPlaying());
    }
  }
}

TEST_F(AudioPlayerTest, TheSilentDevicePlaysTheMusicWithoutItsSamples) {
  // Nothing is heard there, so the music is never made: it is there at once, empty, and plays
  // as a loop that the device records.
  AudioPlayer& p = MakePlayer();
  ASSERT_NE(p.musicClip, nullptr);
  EXPECT_TRUE(AudioOutput::Of(*engine).Clips().Ready(*p.musicClip));
  EXPECT_TRUE(p.musicClip->IsEmpty());
  p.SetMusic(true);
  engine->Tick(0.02f);
  EXPECT_TRUE(p.musicSource->IsPlaying());
  const auto records = device->Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].clip, "menu_music_1");
  EXPECT_TRUE(records[0].loop);
}

}  // namespace
}  // namespace fb
