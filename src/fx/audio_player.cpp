/*
 * Turns requests for sounds into one-shots on the shared device and runs the menu music on a
 * source of its own. Awake must come first: it loads the volumes, finds the device and library and
 * fills in the clips. Random and single effects pass through drop-off and an optional delay before
 * PlayNow, while the interface sounds go there directly. The effects volume is multiplied in when
 * a sound is played; the music volume is set on the music source.
 */
#include "fx/audio_player.h"

#include "fx/audio_output.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/store/settings_store.h"

namespace fb {

namespace {
// The library's clips as they are listed, before their samples are made (PlayNow waits).
AudioPlayer::ClipArray ListOrNull(const ClipLibrary& clips, const char* name) {
  // An empty list becomes null, so a missing set and an empty one look the same to the code that
  // plays it.
  const auto* list = clips.Find(name);
  return list && !list->empty() ? list : nullptr;
}
const AudioClip* FirstOrNull(const ClipLibrary& clips, const char* name) {
  const auto* list = clips.Find(name);
  return list && !list->empty() ? &list->front() : nullptr;
}
}  // namespace

AudioPlayer::AudioPlayer() = default;
AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::Awake() {
  Engine& engine = GetEngine();
  // The sliders only ever store 0 to 1; anything else is a damaged store.
  audioVolume = engine.Settings().GetFloatInRange(AUDIO_VOLUME_PREF_KEY, 1.0f, 0.0f, 1.0f);
  musicVolume = engine.Settings().GetFloatInRange(MUSIC_VOLUME_PREF_KEY, 1.0f, 0.0f, 1.0f);
  audioSliderValue = audioVolume;
  musicSliderValue = musicVolume;

  AudioOutput& out = AudioOutput::Of(engine);
  audioSource = &out.Device();
  const ClipLibrary& clips = out.Clips();
  clipLibrary = &clips;
  // The scene may have chosen its own clips; only the unset ones come from the library.
  auto fill = [&](ClipArray& field, const char* name) {
    if (!field) field = ListOrNull(clips, name);
  };
  auto fillOne = [&](const AudioClip*& field, const char* name) {
    if (!field) field = FirstOrNull(clips, name);
  };
  fill(lowPitchSwooshes, "swoosh_low");
  fill(midPitchSwooshes, "swoosh_mid");
  fill(highPitchSwooshes, "swoosh_high");
  fill(wallHits, "wall_hit");
  fill(parries, "parry");
  fill(wallBumps, "wall_bump");
  fill(snowballBumps, "snowball_bump");
  fill(ragdollHits, "ragdoll_hit");
  fill(buttonClicks, "button_click");
  fillOne(win, "win");
  fillOne(lose, "lose");
  fillOne(toggleClick, "toggle");
  fillOne(coinsSound, "coins");
  fillOne(failedAction, "failed_action");
  fillOne(musicClip, "menu_music");

  // A source supplied by the scene is kept, but it still receives the stored volume.
  if (!musicSource) musicSource = out.CreateSource(AudioDevice::Bus::MUSIC);
  musicSource->SetVolume(musicVolume);
}

// Nothing is pushed to the device: the next effect reads audioVolume as it plays, and sounds
// already started keep their loudness.
void AudioPlayer::SetAudioVolume(float value) {
  audioVolume = value;
  GetEngine().Settings().SetFloat(AUDIO_VOLUME_PREF_KEY, value);
}

void AudioPlayer::SetMusicVolume(float value) {
  musicVolume = value;
  GetEngine().Settings().SetFloat(MUSIC_VOLUME_PREF_KEY, value);
  // The music is one long-running play, so its source has to be told for the change to be heard at
  // once.
  if (musicSource) musicSource->SetVolume(value);
}

void AudioPlayer::SetMusic(bool on) {
  if (on) {
    if (musicSource && musicClip) musicSource->Play(*musicClip, true);
  } else {
    // Turning the music off takes MUSIC_FADE_SECONDS; the source stops only when the fade is over.
    StartRoutine(MusicFadeOut());
  }
}

// Falls linearly from full volume at distance 0 to silence at maxDistance: volume 0.8 at distance
// 5 of 20 gives 15 / 20 * 0.8 = 0.6. The zero test must precede the division, and its -1 differs
// from the 0 of a sound merely out of range.
float AudioPlayer::DropOff(float volume, bool distanceDropoff, float distance, float maxDistance) {
  if (!distanceDropoff) return volume;
  if (maxDistance == 0) return -1.0f;
  if (distance > maxDistance) return 0.0f;
  return (maxDistance - distance) / maxDistance * volume;
}

void AudioPlayer::PlayRandomClip(ClipArray audioClips, float volume, float delayInSeconds, bool distanceDropoff,
                                 float distance, float maxDistance, float pan) {
  if (!audioClips || audioClips->empty()) return;
  // The choice is drawn before the drop-off test, also when nothing ends up playing.
  int index = GetEngine().GetRandom().Range(0, static_cast<int>(audioClips->size()));
  // The index is used as drawn, which relies on the upper bound of the integer Range being
  // exclusive.
  PlayClip(&(*audioClips)[static_cast<size_t>(index)], volume, delayInSeconds, distanceDropoff, distance, maxDistance,
           pan);
}

void AudioPlayer::PlayClip(const AudioClip* audioClip, float volume, float delayInSeconds, bool distanceDropoff,
                           float distance, float maxDistance, float pan) {
  float v = DropOff(volume, distanceDropoff, distance, maxDistance);
  // Only the negative mark ends the request; a loudness of 0 still goes on and is played silently.
  if (v < 0) return;
  if (delayInSeconds != 0) {
    // Passes v without the effects volume, since the routine multiplies it in after the wait;
    // doing it here too would apply it twice.
    StartRoutine(PlaySoundAfterDelay(audioClip, v, delayInSeconds, pan));
    return;
  }
  PlayNow(audioClip, v * audioVolume, pan);
}

// The routine holds the clip by pointer, so the clip must outlive the delay.
Routine AudioPlayer::PlaySoundAfterDelay(const AudioClip* audioClip, float volume, float delayInSeconds, float pan) {
  if (!audioSource) co_return;
  co_await WaitSeconds{delayInSeconds};
  // The effects volume of the moment of playing counts, not that of the request.
  PlayNow(audioClip, volume * audioVolume, pan);
}

// The seconds left also serve as the volume factor, which works because the fade lasts exactly 1
// second: at musicVolume 0.8 with 0.25 left the source is at 0.2. A longer fade would need timer
// divided by its length, or it would start above the set volume.
Routine AudioPlayer::MusicFadeOut() {
  float timer = MUSIC_FADE_SECONDS;
  while (timer > 0) {
    if (musicSource) musicSource->SetVolume(musicVolume * timer);
    timer -= GetEngine().GetTime().deltaTime;
    co_await NextFrame{};
  }
  if (musicSource) {
    // Stops before restoring the volume, so the jump back is not heard and the next SetMusic(true)
    // starts at the set level.
    musicSource->Stop();
    musicSource->SetVolume(musicVolume);
  }
}

void AudioPlayer::PlayButtonSound() {
  if (!buttonClicks || buttonClicks->empty()) return;
  // Draws from the engine's shared random generator, so each click with clips present advances its
  // sequence.
  int index = GetEngine().GetRandom().Range(0, static_cast<int>(buttonClicks->size()));
  PlayNow(&(*buttonClicks)[static_cast<size_t>(index)], audioVolume);
}

void AudioPlayer::PlayToggleSound() { PlayNow(toggleClick, audioVolume); }
void AudioPlayer::PlayCoinsSound() { PlayNow(coinsSound, audioVolume); }
void AudioPlayer::PlayWinSound() { PlayNow(win, audioVolume); }
void AudioPlayer::PlayLoseSound() { PlayNow(lose, audioVolume); }
void AudioPlayer::PlayFailedActionSound() { PlayNow(failedAction, audioVolume); }

// The common end of the effect paths. A clip that neither the scene nor the library provided is
// null and stays silent, so callers need no check of their own.
void AudioPlayer::PlayNow(const AudioClip* clip, float loudness, float pan) {
  if (!clip || !audioSource) return;
  // Made in the background; a sound wanted before its turn is made now.
  if (clipLibrary) clipLibrary->Ensure(*clip);
  audioSource->PlayOneShot(*clip, loudness, pan);
}

}  // namespace fb
