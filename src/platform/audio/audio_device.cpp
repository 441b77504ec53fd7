/*
 * Holds back one-shots that follow too soon on another of their kind, passes the rest to the
 * device's own StartOneShot, turns a pan into side gains, and opens the mixer or else the silent
 * device.
 */
#include "platform/audio/audio_device.h"

#include "platform/audio/mixer_audio_device.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/log.h"

namespace fb {

float ClampPan(float pan) {
  // NaN fails both comparisons below and would come out unchanged.
  if (!(pan == pan)) return 0.0f;
  return pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan);
}

PanGains PanGainsOf(float pan) {
  pan = ClampPan(pan);
  // Pan 0.5 gives left 1 - 0.7 * 0.5 = 0.65 and right 1.
  return {pan > 0 ? 1.0f - PAN_DEPTH * pan : 1.0f, pan < 0 ? 1.0f + PAN_DEPTH * pan : 1.0f};
}

bool AudioDevice::PlayOneShot(const AudioClip& clip, float loudness, float pan) {
  for (Spacing& sp : spacings_) {
    if (clip.name.compare(0, sp.kind.size(), sp.kind) != 0) continue;
    if (clock_ - sp.lastStart < sp.seconds) return false;
    // Tested before the start is noted, so an empty clip does not hold back the next one.
    if (clip.IsEmpty()) return false;
    sp.lastStart = clock_;
    break;
  }
  return StartOneShot(clip, loudness, pan);
}

void AudioDevice::SetOneShotSpacing(const std::string& kind, double seconds) {
  for (Spacing& sp : spacings_)
    if (sp.kind == kind) return void(sp.seconds = seconds);
  spacings_.push_back({kind, seconds});
}

std::unique_ptr<AudioDevice> OpenAudioDevice(bool headless) {
  if (headless) return std::make_unique<SilentAudioDevice>();
  std::string error;
  if (auto mixer = MixerAudioDevice::Open(&error)) return mixer;
  Log("audio: no sound device, continuing without sound (%s)", error.c_str());
  return std::make_unique<SilentAudioDevice>();
}

}  // namespace fb
