#include "fx/audio_output.h"

#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"

namespace fb {

AudioOutput::AudioOutput(Engine& engine, std::unique_ptr<AudioDevice> device, uint32_t clipSeed)
    : engine_(engine), device_(std::move(device)) {
  FB_ASSERT(device_ != nullptr, "AudioOutput needs a device");
  clips_.Build(clipSeed);
}

void AudioOutput::OnFrameBegin() {
  device_->SetClock(engine_.GetTime().unscaledTime);
  if (auto* silent = dynamic_cast<SilentAudioDevice*>(device_.get())) silent->SetTime(engine_.GetTime().unscaledTime);
}

AudioOutput& AudioOutput::Of(Engine& engine) {
  if (auto* out = engine.GetModule<AudioOutput>()) return *out;
  return *engine.AddModule<AudioOutput>(engine, std::make_unique<SilentAudioDevice>());
}

}  // namespace fb
