#pragma once
// The game's sound player: the two volume settings, the menu music on its own source and every
// effect as a one-shot on one effects source. Distance drop-off is computed here, linearly,
// rather than by spatial sound, so an enemy far from the player is quieter; a sound's place on
// the screen pans it (the caller works the pan out, see PlayRandomClip).
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace fb {

class AudioSource;
class AudioDevice;
class ClipLibrary;

class AudioPlayer : public Component {
 public:
  // A list of clip variants owned by the clip library (null: absent).
  using ClipArray = const std::vector<AudioClip>*;

  static constexpr const char* AUDIO_PLAYER_OBJECT_NAME = "AudioPlayer";
  static constexpr const char* AUDIO_VOLUME_PREF_KEY = "AudioVolume";
  static constexpr const char* MUSIC_VOLUME_PREF_KEY = "MusicVolume";
  static constexpr float MUSIC_FADE_SECONDS = 1.0f;

  // Scene data; filled from the clip library on creation unless a scene set them first.
  std::unique_ptr<AudioSource> musicSource;
  const AudioClip* musicClip = nullptr;
  ClipArray lowPitchSwooshes = nullptr, midPitchSwooshes = nullptr, highPitchSwooshes = nullptr;
  ClipArray wallHits = nullptr, parries = nullptr, wallBumps = nullptr, snowballBumps = nullptr;
  ClipArray ragdollHits = nullptr, buttonClicks = nullptr;
  const AudioClip* win = nullptr;
  const AudioClip* lose = nullptr;
  const AudioClip* toggleClick = nullptr;
  const AudioClip* coinsSound = nullptr;
  const AudioClip* failedAction = nullptr;
  // What the two settings sliders show; the UI binds to these and to the setters.
  float audioSliderValue = 0;
  float musicSliderValue = 0;

  AudioPlayer();
  ~AudioPlayer() override;

  void Awake() override;

  float AudioVolume() const { return audioVolume; }
  float MusicVolume() const { return musicVolume; }
  void SetAudioVolume(float value);
  void SetMusicVolume(float value);
  void SetMusic(bool on);

  // `pan` places the sound from the left (-1) to the right (1) edge of the screen.
  void PlayRandomClip(ClipArray audioClips, float volume, float delayInSeconds, bool distanceDropoff, float distance,
                      float maxDistance, float pan = 0.0f);
  void PlayClip(const AudioClip* audioClip, float volume, float delayInSeconds, bool distanceDropoff, float distance,
                float maxDistance, float pan = 0.0f);
  Routine PlaySoundAfterDelay(const AudioClip* audioClip, float volume, float delayInSeconds, float pan = 0.0f);
  Routine MusicFadeOut();
  void PlayButtonSound();
  void PlayToggleSound();
  void PlayCoinsSound();
  void PlayWinSound();
  void PlayLoseSound();
  void PlayFailedActionSound();

  // The loudness factor of a sound `distance` away with drop-off on; negative when nothing
  // may play at all (a zero hearing distance).
  static float DropOff(float volume, bool distanceDropoff, float distance, float maxDistance);

 private:
  void PlayNow(const AudioClip* clip, float loudness, float pan = 0.0f);
  AudioDevice* audioSource = nullptr;
  const ClipLibrary* clipLibrary = nullptr;
  float audioVolume = 1.0f;
  float musicVolume = 1.0f;
};

}  // namespace fb
