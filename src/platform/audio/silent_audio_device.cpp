/*
 * Logs play requests and works out what would still be sounding, without producing any audio. The
 * device and its sources share one State: both write plays into its ring, and the sources read its
 * clock and stop counter when asked whether they play. The device owns State and a source holds
 * only a weak_ptr, so a source that outlives the device reports that it is not playing. Time moves
 * only through SetTime, so a clip that isn't looping runs out only when the owner advances the
 * clock.
 */
#include "platform/audio/silent_audio_device.h"

#include <algorithm>

namespace fb {

namespace {

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0

}  // namespace

struct SilentAudioDevice::State {
  std::vector<Record> ring = std::vector<Record>(HISTORY);
  size_t kept = 0;
  uint64_t count = 0;
  uint64_t base = 0;  // sequence numbers continue across ClearRecords
  double time = 0.0;
  float busVolume[2] = {1.0f, 1.0f};
  int nextSourceId = 0;
  // Sources compare this with the value they saved in Play, so StopAll ends them all without
  // keeping a list of them.
  uint64_t stopAllGeneration = 0;

  // Reuses the ring's strings, so recording does not allocate once the ring has been used.
  void Add(const AudioClip& clip, float loudness, bool oneShot, bool loop, int source, Bus bus) {
    ++count;
    // Play n since the last clear goes to slot (n - 1) % HISTORY: play 1 uses slot 0, and play
    // 4097 overwrites it. Records relies on the same mapping.
    Record& r = ring[(count - 1) % HISTORY];
    r.sequence = base + count;
    r.time = time;
    r.clip.assign(clip.name);
    r.loudness = loudness;
    r.oneShot = oneShot;
    r.loop = loop;
    r.source = source;
    r.bus = bus;
    // Slots are reused, so an old one-shot's pan has to be wiped here. StartOneShot writes its own
    // pan after this returns.
    r.pan = 0.0f;
    kept = std::min(kept + 1, HISTORY);
  }
};

namespace {

class SilentSource : public AudioSource {
 public:
  SilentSource(std::weak_ptr<SilentAudioDevice::State> state, int id, AudioDevice::Bus bus)
      : state_(std::move(state)), id_(id), bus_(bus) {}

  void Play(const AudioClip& clip, bool loop) override {
    // The name and loop flag change even if nothing starts, so they describe the last request.
    clipName_ = clip.name;
    looping_ = loop;
    auto s = state_.lock();
    // A loop plays whatever its length: the silent device is given the music without samples.
    if (!s || (clip.IsEmpty() && !loop)) {
      playing_ = false;
      return;
    }
    playing_ = true;
    startTime_ = s->time;
    length_ = clip.LengthSeconds();
    generation_ = s->stopAllGeneration;
    s->Add(clip, volume_, false, loop, id_, bus_);
  }
  void Stop() override { playing_ = false; }
  void SetVolume(float volume) override { volume_ = Clamp01(volume); }
  float Volume() const override { return volume_; }
  bool IsPlaying() const override {
    auto s = state_.lock();
    if (!s || !playing_ || generation_ != s->stopAllGeneration) return false;
    // Started at time 10 with a 2 second clip, this is true at 11.9 and false at 12.
    return looping_ || s->time - startTime_ < length_;
  }
  bool IsLooping() const override { return looping_; }
  const std::string& ClipName() const override { return clipName_; }

 private:
  std::weak_ptr<SilentAudioDevice::State> state_;
  int id_;
  AudioDevice::Bus bus_;
  std::string clipName_;
  float volume_ = 1.0f;
  bool playing_ = false;
  bool looping_ = false;
  double startTime_ = 0.0;
  double length_ = 0.0;
  uint64_t generation_ = 0;
};

}  // namespace

SilentAudioDevice::SilentAudioDevice() : state_(std::make_shared<State>()) {}
SilentAudioDevice::~SilentAudioDevice() = default;

bool SilentAudioDevice::StartOneShot(const AudioClip& clip, float loudness, float pan) {
  if (clip.IsEmpty()) return false;
  state_->Add(clip, Clamp01(loudness), true, false, -1, Bus::EFFECTS);
  state_->ring[(state_->count - 1) % HISTORY].pan = ClampPan(pan);
  return true;
}

std::unique_ptr<AudioSource> SilentAudioDevice::CreateSource(Bus bus) {
  return std::make_unique<SilentSource>(state_, state_->nextSourceId++, bus);
}

void SilentAudioDevice::SetBusVolume(Bus bus, float volume) { state_->busVolume[static_cast<int>(bus)] = Clamp01(volume); }

float SilentAudioDevice::BusVolume(Bus bus) const { return state_->busVolume[static_cast<int>(bus)]; }

void SilentAudioDevice::StopAll() { ++state_->stopAllGeneration; }

void SilentAudioDevice::SetTime(double seconds) { state_->time = seconds; }

std::vector<SilentAudioDevice::Record> SilentAudioDevice::Records() const {
  std::vector<Record> out;
  out.reserve(state_->kept);
  // After 5000 plays kept is 4096, so the walk covers indices 904 to 4999, oldest first.
  const uint64_t first = state_->count - state_->kept;
  for (uint64_t i = first; i < state_->count; ++i) out.push_back(state_->ring[i % HISTORY]);
  return out;
}

uint64_t SilentAudioDevice::PlayCount() const { return state_->count; }

void SilentAudioDevice::ClearRecords() {
  // Folding count into base before zeroing it keeps sequence numbers rising: after 10 plays and a
  // clear, the next record is number 11.
  state_->base += state_->count;
  state_->count = 0;
  state_->kept = 0;
}

}  // namespace fb
