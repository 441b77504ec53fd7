/*
 * Wraps the device's sources so that a clip can be played before its samples exist. A play of an
 * unready clip is held in its source, which enters itself in the module's waiting list; the frame
 * hook advances the library and the clock, then starts the held plays that have become ready.
 * Sources and module share that list through raw pointers, so each source must be destroyed before
 * the module.
 */
#include "fx/audio_output.h"

#include <algorithm>

#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"

namespace fb {

// Plays through the device's own source; a play whose clip has no samples yet is held and
// started by the module once they are there, and meanwhile the source reports it as playing.
class AudioOutput::WaitingSource : public AudioSource {
 public:
  WaitingSource(AudioOutput& out, std::unique_ptr<AudioSource> inner) : out_(&out), inner_(std::move(inner)) {}
  ~WaitingSource() override { StopWaiting(); }

  void Play(const AudioClip& clip, bool loop) override {
    clipName_ = clip.name;
    looping_ = loop;
    if (out_->clips_.Ready(clip)) {
      StopWaiting();
      inner_->Play(clip, loop);
      return;
    }
    // The previous sound ends now, even though the new one starts later.
    inner_->Stop();
    // A source is listed once at a time; a second held play only replaces the clip.
    if (!held_) out_->waiting_.push_back(this);
    // Only the address is kept, so the clip must stay in place until it starts or is stopped.
    held_ = &clip;
  }
  void Stop() override {
    StopWaiting();
    inner_->Stop();
  }
  void SetVolume(float volume) override { inner_->SetVolume(volume); }
  float Volume() const override { return inner_->Volume(); }
  bool IsPlaying() const override { return held_ || inner_->IsPlaying(); }
  bool IsLooping() const override { return looping_; }
  const std::string& ClipName() const override { return clipName_; }

  // Starts a held play whose clip is ready; true once nothing is held any more.
  bool StartIfReady() {
    if (!held_ || !out_->clips_.Ready(*held_)) return !held_;
    const AudioClip* clip = held_;
    // Clears the hold directly rather than through StopWaiting, which would erase from waiting_
    // while OnFrameBegin is iterating over it.
    held_ = nullptr;
    inner_->Play(*clip, looping_);
    return true;
  }

 private:
  void StopWaiting() {
    if (!held_) return;
    held_ = nullptr;
    std::erase(out_->waiting_, this);
  }

  AudioOutput* out_;
  std::unique_ptr<AudioSource> inner_;
  const AudioClip* held_ = nullptr;
  std::string clipName_;
  bool looping_ = false;
};

AudioOutput::AudioOutput(Engine& engine, std::unique_ptr<AudioDevice> device, uint32_t clipSeed)
    : engine_(engine), device_(std::move(device)) {
  FB_ASSERT(device_ != nullptr, "AudioOutput needs a device");
  waiting_.reserve(4);
  clips_.BuildInBackground(clipSeed, device_->IsSilent() ? ClipLibrary::Music::NONE : ClipLibrary::Music::FIRST);
}

AudioOutput::~AudioOutput() {
  FB_ASSERT(waiting_.empty(), "a source made by AudioOutput outlived it");
}

std::unique_ptr<AudioSource> AudioOutput::CreateSource(AudioDevice::Bus bus) {
  return std::make_unique<WaitingSource>(*this, device_->CreateSource(bus));
}

void AudioOutput::OnFrameBegin() {
  clips_.Pump();
  device_->SetClock(engine_.GetTime().unscaledTime);
  if (auto* silent = dynamic_cast<SilentAudioDevice*>(device_.get())) silent->SetTime(engine_.GetTime().unscaledTime);
  // Runs after the clock is set, so a play released here starts at this frame's time.
  std::erase_if(waiting_, [](WaitingSource* s) { return s->StartIfReady(); });
}

AudioOutput& AudioOutput::Of(Engine& engine) {
  if (auto* out = engine.GetModule<AudioOutput>()) return *out;
  return *engine.AddModule<AudioOutput>(engine, std::make_unique<SilentAudioDevice>());
}

}  // namespace fb
