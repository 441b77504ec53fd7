/*
 * Picks the sound device once at start-up; a headless run does not even try the mixer, and a
 * failed mixer leads to silence instead of a null result.
 */
#include "platform/audio/audio_device.h"

#include "platform/audio/mixer_audio_device.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/log.h"

namespace fb {

std::unique_ptr<AudioDevice> OpenAudioDevice(bool headless) {
  if (headless) return std::make_unique<SilentAudioDevice>();
  std::string error;
  if (auto mixer = MixerAudioDevice::Open(&error)) return mixer;
  Log("audio: no sound device, continuing without sound (%s)", error.c_str());
  return std::make_unique<SilentAudioDevice>();
}

}  // namespace fb
