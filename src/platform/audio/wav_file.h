#pragma once
// Canonical RIFF/WAVE encoding of an AudioClip (PCM, 16-bit little endian, 44-byte header).
// Used to hand clips to SDL_mixer from memory and to write clips to disk for listening.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fb {

// The whole file image: header followed by the samples.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

// Writes the clip as a .wav file. On failure returns false and, if given, fills `error`.
bool WriteWav(const AudioClip& clip, const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace fb
