#pragma once
// A sound source: one dedicated playback channel for long or looping sounds such as the menu
// music. Its device reserves the channel, so one-shot effects never take it over. Volume is
// 0..1 and is multiplied by the volume of the source's bus. Destroying a source stops it and
// frees its channel. A source may outlive its device; it then plays nothing.
#include <string>

#include "platform/audio/audio_clip.h"

namespace fb {

class AudioSource {
 public:
  virtual ~AudioSource() = default;

  // Starts `clip` from its beginning, replacing whatever the source was playing.
  virtual void Play(const AudioClip& clip, bool loop) = 0;
  virtual void Stop() = 0;
  // Takes effect at once, also while playing; clamped to 0..1.
  virtual void SetVolume(float volume) = 0;
  virtual float Volume() const = 0;
  // False once a non-looping clip has finished or after Stop.
  virtual bool IsPlaying() const = 0;
  virtual bool IsLooping() const = 0;
  // The clip last given to Play ("" before the first Play).
  virtual const std::string& ClipName() const = 0;
};

}  // namespace fb
