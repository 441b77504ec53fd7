#pragma once
// Sound playback. An AudioDevice plays one-shot clips (fire and forget, overlapping freely)
// and hands out AudioSources for sounds that need control (looping music). There are two
// kinds: MixerAudioDevice plays through SDL_mixer; SilentAudioDevice plays nothing and keeps a
// record of what would have been heard, for headless runs, tests and machines without sound.
//
// Loudness and volumes are linear gains 0..1. Each sound belongs to a bus (effects or music)
// whose volume multiplies its own. Devices are used from the main thread only; the caller
// owns the device, and clips need only live for the duration of the call that plays them.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"

namespace fb {

// What a sound `pan` across the stereo field (-1 all left, 0 centre, 1 all right) gives each
// side: the near side stays at full, the far side drops to 1 - PAN_DEPTH at the edge, so a
// sound in the middle is as loud as before and one at the screen's edge still reaches both ears.
struct PanGains {
  float left = 1.0f;
  float right = 1.0f;
};
constexpr float PAN_DEPTH = 0.7f;
PanGains PanGainsOf(float pan);
// `pan` within -1..1; NaN gives the centre.
float ClampPan(float pan);

class AudioDevice {
 public:
  enum class Bus { EFFECTS, MUSIC };

  virtual ~AudioDevice() = default;

  virtual const char* Name() const = 0;
  // True when nothing is actually audible (the silent device).
  virtual bool IsSilent() const = 0;

  // Plays `clip` once on the effects bus. When every effect channel is busy the oldest one-shot
  // is cut to make room. A clip of a kind given a spacing (SetOneShotSpacing) that comes sooner
  // than that after the last one of its kind started is dropped, so that many bodies knocking
  // together at once do not rattle. False when the clip is empty, cannot be loaded or is dropped.
  // `pan` places it left or right (see PanGains).
  bool PlayOneShot(const AudioClip& clip, float loudness, float pan = 0.0f);
  // Gives the clips whose names begin with `kind` a least spacing in seconds of the device's
  // clock (0 lifts it).
  void SetOneShotSpacing(const std::string& kind, double seconds);
  // The clock the spacing is measured on (seconds; the engine passes its unscaled time).
  void SetClock(double seconds) { clock_ = seconds; }
  // Prepares a clip so that its first play does no loading work.
  virtual void Preload(const AudioClip& clip) = 0;
  virtual std::unique_ptr<AudioSource> CreateSource(Bus bus = Bus::MUSIC) = 0;

  virtual void SetBusVolume(Bus bus, float volume) = 0;
  virtual float BusVolume(Bus bus) const = 0;
  // Silences every one-shot and every source.
  virtual void StopAll() = 0;

 protected:
  // Plays a one-shot that the spacing let through.
  virtual bool StartOneShot(const AudioClip& clip, float loudness, float pan) = 0;

 private:
  struct Spacing {
    std::string kind;
    double seconds = 0;
    double lastStart = -1e300;
  };
  std::vector<Spacing> spacings_;
  double clock_ = 0;
};

// The silent device when `headless`; otherwise SDL_mixer, falling back to the silent device
// (with one log line saying why) when no sound device can be opened. Never fails.
std::unique_ptr<AudioDevice> OpenAudioDevice(bool headless);

}  // namespace fb
