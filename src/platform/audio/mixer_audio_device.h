#pragma once
// Playback through SDL_mixer: 44100 Hz, 16-bit stereo output, EFFECT_CHANNELS channels for
// one-shots plus SOURCE_CHANNELS reserved channels, one per AudioSource. Only one mixer
// device can be open at a time (SDL_mixer is process-wide). Every channel is mixed at
// MIX_HEADROOM of its gain and the sum goes through a MixLimiter, so that no output sample
// reaches full scale however many sounds play at once.
//
// Each clip becomes a Mix_Chunk the first time it is played (or preloaded): played in place
// from a share of the clip's samples when they are in the device's format (16-bit stereo),
// converted into a buffer of its own otherwise. The chunk and its share are kept, keyed by the
// clip's sample storage, until the device closes or ForgetClips, so a clip may be destroyed
// once played. Playing a cached clip allocates nothing. After rebuilding a clip library, call
// ForgetClips to let the old clips' samples go.
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

namespace fb {

class MixerAudioDevice : public AudioDevice {
 public:
  static constexpr int EFFECT_CHANNELS = 32;
  static constexpr int SOURCE_CHANNELS = 8;
  static constexpr float MIX_HEADROOM = 0.5f;

  // Opens the default sound device (initialising SDL's audio subsystem as needed). On
  // failure returns nullptr and, if given, fills `error` with the reason.
  static std::unique_ptr<MixerAudioDevice> Open(std::string* error = nullptr);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  const char* Name() const override { return "sdl_mixer"; }
  bool IsSilent() const override { return false; }
  void Preload(const AudioClip& clip) override;
  // When all SOURCE_CHANNELS are taken, logs once and returns a source that plays nothing.
  std::unique_ptr<AudioSource> CreateSource(Bus bus = Bus::MUSIC) override;
  void SetBusVolume(Bus bus, float volume) override;
  float BusVolume(Bus bus) const override;
  void StopAll() override;

  void ForgetClips();
  // Channels SDL_mixer has allocated (effects plus sources).
  int ChannelCount() const;
  // The SDL audio driver in use ("pulseaudio", "dummy", ...).
  std::string DriverName() const;

  struct Core;  // shared with the sources, which may outlive the device

 protected:
  bool StartOneShot(const AudioClip& clip, float loudness, float pan) override;

 private:
  explicit MixerAudioDevice(std::shared_ptr<Core> core);
  std::shared_ptr<Core> core_;
};

}  // namespace fb
