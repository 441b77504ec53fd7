#include "platform/audio/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/audio/mix_limiter.h"
#include "platform/core/log.h"

namespace fb {

namespace {

constexpr int TOTAL_CHANNELS = MixerAudioDevice::EFFECT_CHANNELS + MixerAudioDevice::SOURCE_CHANNELS;
constexpr int EFFECT_GROUP = 1;
// SDL_mixer drives one output device per process (listed in engine.h): a second one is
// refused while this is set.
bool g_mixerOpen = false;

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0

int MixVolume(float gain) {
  return static_cast<int>(std::lround(Clamp01(gain) * MixerAudioDevice::MIX_HEADROOM * MIX_MAX_VOLUME));
}

// The channels are summed at MIX_HEADROOM; the limiter on the sum gives the level back.
constexpr float LIMITER_CEILING = 0.89f;  // about -1 dB of full scale
constexpr float LIMITER_RELEASE_SECONDS = 0.25f;

void LimitMix(void* udata, Uint8* stream, int len) {
  static_cast<MixLimiter*>(udata)->Process(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
}

}  // namespace

// Channels 0..SOURCE_CHANNELS-1 are reserved for sources; the rest take one-shots.
struct MixerAudioDevice::Core {
  // The entry's share of the clip's samples keeps them alive, and so their address unused by
  // any other clip, for as long as the chunk exists: a chunk made straight from the samples
  // plays them in place, and the address is the key.
  struct Cached {
    std::shared_ptr<const SampleBuffer::Samples> samples;
    Mix_Chunk* chunk = nullptr;
  };
  std::unordered_map<const int16_t*, Cached> chunks;
  float busVolume[2] = {1.0f, 1.0f};
  float channelGain[TOTAL_CHANNELS] = {};  // the sound's own loudness or source volume
  Bus channelBus[TOTAL_CHANNELS] = {};
  bool sourceTaken[SOURCE_CHANNELS] = {};
  bool reportedNoSource = false;
  MixLimiter limiter{LIMITER_CEILING, 1.0f / MIX_HEADROOM, LIMITER_RELEASE_SECONDS, AudioClip::SAMPLE_RATE};

  ~Core() {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [key, c] : chunks) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixerOpen = false;
  }

  Mix_Chunk* Chunk(const AudioClip& clip) {
    if (clip.IsEmpty()) return nullptr;
    auto it = chunks.find(clip.samples.data());
    if (it != chunks.end()) return it->second.chunk;
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) {
      Log("audio: cannot load clip '%s': %s", clip.name.c_str(), SDL_GetError());
      return nullptr;
    }
    chunks[clip.samples.data()] = Cached{clip.samples.Share(), chunk};
    return chunk;
  }

  // A clip already in the device's format is played from its own samples (the menu music is
  // twelve megabytes: the device makes no copy of it); any other is converted straight into
  // the chunk's own buffer. Mix_FreeChunk frees a converted chunk's buffer with SDL_free and
  // leaves the samples of one made in place to their owners.
  static Mix_Chunk* Load(const AudioClip& clip) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return nullptr;
    const size_t bytes = clip.samples.size() * sizeof(int16_t);
    if (freq == AudioClip::SAMPLE_RATE && format == AUDIO_S16SYS && channels == clip.channels) {
      if (bytes > UINT32_MAX) {
        SDL_SetError("the clip is too long");
        return nullptr;
      }
      // SDL_mixer only reads the samples of a chunk it did not allocate.
      auto* mem = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.samples.data()));
      return Mix_QuickLoad_RAW(mem, static_cast<Uint32>(bytes));
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), AudioClip::SAMPLE_RATE, format,
                          static_cast<Uint8>(channels), freq) < 0)
      return nullptr;
    if (bytes > static_cast<size_t>(INT_MAX / std::max(1, cvt.len_mult))) {
      SDL_SetError("the clip is too long");
      return nullptr;
    }
    cvt.len = static_cast<int>(bytes);
    cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult)));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!cvt.buf || !chunk) {
      SDL_free(cvt.buf);
      SDL_free(chunk);
      SDL_OutOfMemory();
      return nullptr;
    }
    std::memcpy(cvt.buf, clip.samples.data(), bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
      SDL_free(cvt.buf);
      SDL_free(chunk);
      return nullptr;
    }
    chunk->allocated = 1;
    chunk->abuf = cvt.buf;
    chunk->alen = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
  }

  // A gain of 0.5 on a bus at 0.5 gives 0.25, or 32 of 128 steps. Call this after changing
  // channelGain, channelBus or busVolume, since the mixer does not see those fields.
  void ApplyVolume(int channel) {
    Mix_Volume(channel, MixVolume(channelGain[channel] * busVolume[static_cast<int>(channelBus[channel])]));
  }

  int FreeEffectChannel() {
    for (int ch = SOURCE_CHANNELS; ch < TOTAL_CHANNELS; ++ch) {
      if (!Mix_Playing(ch)) return ch;
    }
    // With all effect channels busy, the one-shot that started first is cut off to make room.
    // Source channels are outside this group, so music is not stolen. A result of -1 means no
    // channel could be found.
    const int oldest = Mix_GroupOldest(EFFECT_GROUP);
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
  }
};

namespace {

class MixerSource : public AudioSource {
 public:
  // channel < 0: no channel was free; the source keeps its state but plays nothing.
  MixerSource(std::weak_ptr<MixerAudioDevice::Core> core, int channel, AudioDevice::Bus bus)
      : core_(std::move(core)), channel_(channel), bus_(bus) {
    // The channel may still carry the gain and bus of an earlier source, so both are overwritten
    // here; Play later passes them on to the mixer.
    if (auto c = Live()) {
      c->channelBus[channel_] = bus_;
      c->channelGain[channel_] = volume_;
    }
  }
  ~MixerSource() override {
    if (auto c = Live()) {
      Mix_HaltChannel(channel_);
      c->sourceTaken[channel_] = false;
    }
  }

  void Play(const AudioClip& clip, bool loop) override {
    clipName_ = clip.name;
    looping_ = loop;
    auto c = Live();
    if (!c) return;
    // Halting before the lookup means that an empty or unloadable clip leaves silence rather than
    // the previous sound.
    Mix_HaltChannel(channel_);
    Mix_Chunk* chunk = c->Chunk(clip);
    if (!chunk) return;
    c->ApplyVolume(channel_);
    Mix_PlayChannel(channel_, chunk, loop ? -1 : 0);
  }
  void Stop() override {
    if (Live()) Mix_HaltChannel(channel_);
  }
  void SetVolume(float volume) override {
    volume_ = Clamp01(volume);
    if (auto c = Live()) {
      c->channelGain[channel_] = volume_;
      c->ApplyVolume(channel_);
    }
  }
  float Volume() const override { return volume_; }
  bool IsPlaying() const override { return Live() && Mix_Playing(channel_) != 0; }
  bool IsLooping() const override { return looping_; }
  const std::string& ClipName() const override { return clipName_; }

 private:
  // Locks the Core for the length of one call. Null covers both a source without a channel and a
  // closed device, so callers need just this one check before using channel_ as an index.
  std::shared_ptr<MixerAudioDevice::Core> Live() const { return channel_ >= 0 ? core_.lock() : nullptr; }

  std::weak_ptr<MixerAudioDevice::Core> core_;
  int channel_;
  AudioDevice::Bus bus_;
  std::string clipName_;
  float volume_ = 1.0f;
  bool looping_ = false;
};

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (g_mixerOpen) return fail("an SDL_mixer device is already open in this process");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio init failed: ") + SDL_GetError());
  // No format changes allowed: SDL converts to whatever the hardware wants, so clips and the
  // mixer always agree on 44100 Hz 16-bit stereo. 512 frames keeps swipe sounds snappy.
  if (Mix_OpenAudioDevice(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, 2, 512, nullptr, 0) != 0) {
    std::string why = std::string("Mix_OpenAudioDevice failed: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why);
  }
  g_mixerOpen = true;
  auto core = std::make_shared<Core>();  // from here on, Core's destructor closes everything
  const int allocated = Mix_AllocateChannels(TOTAL_CHANNELS);
  if (allocated < TOTAL_CHANNELS) return fail("SDL_mixer allocated only " + std::to_string(allocated) + " channels");
  Mix_ReserveChannels(SOURCE_CHANNELS);
  Mix_GroupChannels(SOURCE_CHANNELS, TOTAL_CHANNELS - 1, EFFECT_GROUP);
  Mix_SetPostMix(LimitMix, &core->limiter);
  for (int ch = 0; ch < TOTAL_CHANNELS; ++ch) Mix_Volume(ch, MIX_MAX_VOLUME);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log("audio: SDL_mixer open, 44100 Hz stereo, %d channels (%s driver)", allocated, driver ? driver : "unknown");
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(std::move(core)));
}

MixerAudioDevice::MixerAudioDevice(std::shared_ptr<Core> core) : core_(std::move(core)) {}
MixerAudioDevice::~MixerAudioDevice() = default;

bool MixerAudioDevice::StartOneShot(const AudioClip& clip, float loudness, float pan) {
  Mix_Chunk* chunk = core_->Chunk(clip);
  if (!chunk) return false;
  const int ch = core_->FreeEffectChannel();
  if (ch < 0) return false;
  // The channel is idle here, so setting its volume first means no sample plays too loud.
  core_->channelGain[ch] = Clamp01(loudness);
  core_->channelBus[ch] = Bus::EFFECTS;
  core_->ApplyVolume(ch);
  // Both sides at full lift the panning effect, so a centred sound costs nothing extra.
  const PanGains g = PanGainsOf(pan);
  Mix_SetPanning(ch, static_cast<Uint8>(std::lround(g.left * 255)), static_cast<Uint8>(std::lround(g.right * 255)));
  return Mix_PlayChannel(ch, chunk, 0) == ch;
}

void MixerAudioDevice::Preload(const AudioClip& clip) { core_->Chunk(clip); }

std::unique_ptr<AudioSource> MixerAudioDevice::CreateSource(Bus bus) {
  // Takes the lowest free channel; the source's destructor gives it back.
  for (int ch = 0; ch < SOURCE_CHANNELS; ++ch) {
    if (!core_->sourceTaken[ch]) {
      core_->sourceTaken[ch] = true;
      return std::make_unique<MixerSource>(core_, ch, bus);
    }
  }
  if (!core_->reportedNoSource) {
    Log("audio: all %d source channels are in use; extra sources stay silent", SOURCE_CHANNELS);
    core_->reportedNoSource = true;
  }
  return std::make_unique<MixerSource>(core_, -1, bus);
}

void MixerAudioDevice::SetBusVolume(Bus bus, float volume) {
  core_->busVolume[static_cast<int>(bus)] = Clamp01(volume);
  // Reapplies the volume at once, so sounds already playing on this bus change too.
  for (int ch = 0; ch < TOTAL_CHANNELS; ++ch) {
    if (core_->channelBus[ch] == bus) core_->ApplyVolume(ch);
  }
}

float MixerAudioDevice::BusVolume(Bus bus) const { return core_->busVolume[static_cast<int>(bus)]; }

void MixerAudioDevice::StopAll() { Mix_HaltChannel(-1); }

void MixerAudioDevice::ForgetClips() {
  // SDL_mixer halts any channel still playing a chunk before freeing it, so this also cuts off
  // sounds in progress.
  for (auto& [key, c] : core_->chunks) Mix_FreeChunk(c.chunk);
  core_->chunks.clear();
}

// A count of -1 asks SDL_mixer for the current number of channels without changing it.
int MixerAudioDevice::ChannelCount() const { return Mix_AllocateChannels(-1); }

std::string MixerAudioDevice::DriverName() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver ? driver : "";
}

}  // namespace fb
