#pragma once
// The engine's sound output: the device and the synthesized clips, held as an engine module
// so that every component of a run shares one device and one clip library. The silent
// device's clock follows the engine's unscaled time, so its records tell when a sound played.
//
// The clips are synthesized in the background from the moment the module exists (see
// ClipLibrary), the menu music first when a real device will play it. A source made here
// (CreateSource) may be told to play a clip that is still being made: it counts as playing at
// once and starts for real at the first frame after the clip is ready.
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_library.h"
#include "platform/core/engine_module.h"

namespace fb {

class Engine;

class AudioOutput : public EngineModule {
 public:
  AudioOutput(Engine& engine, std::unique_ptr<AudioDevice> device, uint32_t clipSeed = 1);
  ~AudioOutput() override;

  AudioDevice& Device() { return *device_; }
  const ClipLibrary& Clips() const { return clips_; }
  // A source on the device that waits for a clip still being synthesized.
  std::unique_ptr<AudioSource> CreateSource(AudioDevice::Bus bus);
  void OnFrameBegin() override;

  // The installed module, or a silent one installed on first use.
  static AudioOutput& Of(Engine& engine);

  class WaitingSource;

 private:
  friend class WaitingSource;
  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  ClipLibrary clips_;
  std::vector<WaitingSource*> waiting_;  // sources with a play held back for its clip
};

}  // namespace fb
