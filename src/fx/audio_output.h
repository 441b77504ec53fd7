#pragma once
// The engine's sound output: the device and the synthesized clips, held as an engine module
// so that every component of a run shares one device and one clip library. The silent
// device's clock follows the engine's unscaled time, so its records tell when a sound played.
#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_library.h"
#include "platform/core/engine_module.h"

namespace fb {

class Engine;

class AudioOutput : public EngineModule {
 public:
  AudioOutput(Engine& engine, std::unique_ptr<AudioDevice> device, uint32_t clipSeed = 1);

  AudioDevice& Device() { return *device_; }
  const ClipLibrary& Clips() const { return clips_; }
  void OnFrameBegin() override;

  // The installed module, or a silent one installed on first use.
  static AudioOutput& Of(Engine& engine);

 private:
  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  ClipLibrary clips_;
};

}  // namespace fb
