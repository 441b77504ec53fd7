#pragma once
// An audio device that plays nothing and remembers what it was asked to play. Used in
// headless runs and whenever no sound device can be opened; tests read its records to check
// what a player would have heard.
//
// Records are kept in a ring of the most recent HISTORY plays (so a long headless session
// does not grow without bound); sequence numbers keep counting. Time is whatever the owner
// last passed to SetTime (seconds, 0 until then); a non-looping source counts as playing until
// the time has moved past its clip's length, a looping one (even of a clip without samples,
// as the music is here) until it is stopped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace fb {

class SilentAudioDevice : public AudioDevice {
 public:
  static constexpr size_t HISTORY = 4096;

  struct Record {
    uint64_t sequence = 0;  // 1 for the first play, then increasing by one per play
    double time = 0.0;
    std::string clip;
    float loudness = 0.0f;  // as asked (clamped to 0..1), before the bus volume
    bool oneShot = true;
    bool loop = false;
    int source = -1;        // id of the playing source, -1 for one-shots
    Bus bus = Bus::EFFECTS;
    float pan = 0.0f;       // one-shots: -1 left .. 1 right, as asked (clamped)
  };

  SilentAudioDevice();
  ~SilentAudioDevice() override;

  const char* Name() const override { return "silent"; }
  bool IsSilent() const override { return true; }
  void Preload(const AudioClip&) override {}
  std::unique_ptr<AudioSource> CreateSource(Bus bus = Bus::MUSIC) override;
  void SetBusVolume(Bus bus, float volume) override;
  float BusVolume(Bus bus) const override;
  void StopAll() override;

  void SetTime(double seconds);
  // The kept records, oldest first.
  std::vector<Record> Records() const;
  // Every play since creation (or the last ClearRecords), including ones no longer kept.
  uint64_t PlayCount() const;
  void ClearRecords();

  struct State;  // shared with the sources, which may outlive the device

 protected:
  bool StartOneShot(const AudioClip& clip, float loudness, float pan) override;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace fb
