/*
 * Serialises a clip field by field into a byte vector whose final size is computed first, and
 * optionally writes that image to disk in one call. The writer emits bytes by shifting, so the
 * result does not depend on the host's byte order.
 */
#include "platform/audio/wav_file.h"

#include <cstring>
#include <fstream>

namespace fb {

namespace {

// Writes little-endian fields into a buffer sized up front.
struct ByteWriter {
  // Writes are unchecked, so `out` must already be large enough for every field.
  std::vector<uint8_t>& out;
  size_t pos = 0;
  void U16(uint16_t v) {
    out[pos++] = static_cast<uint8_t>(v & 0xff);
    out[pos++] = static_cast<uint8_t>(v >> 8);
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out[pos++] = static_cast<uint8_t>((v >> (8 * i)) & 0xff);
  }
  void Tag(const char* tag) {
    for (int i = 0; i < 4; ++i) out[pos++] = static_cast<uint8_t>(tag[i]);
  }
};

}  // namespace

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  // A clip with a channel count of zero or less is encoded as mono.
  const uint16_t channels = static_cast<uint16_t>(clip.channels > 0 ? clip.channels : 1);
  const size_t sampleCount = clip.FrameCount() * channels;
  const uint32_t dataBytes = static_cast<uint32_t>(sampleCount * sizeof(int16_t));
  std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
  ByteWriter w{out};
  w.Tag("RIFF");
  // The RIFF size leaves out the tag and the size field itself: 44 - 8 = 36 header bytes plus the
  // samples.
  w.U32(36 + dataBytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(channels);
  w.U32(AudioClip::SAMPLE_RATE);
  w.U32(AudioClip::SAMPLE_RATE * channels * 2u);
  w.U16(static_cast<uint16_t>(channels * 2));
  w.U16(16);
  w.Tag("data");
  w.U32(dataBytes);
  for (size_t i = 0; i < sampleCount; ++i) w.U16(static_cast<uint16_t>(clip.samples[i]));
  return out;
}

bool WriteWav(const AudioClip& clip, const std::filesystem::path& path, std::string* error) {
  const std::vector<uint8_t> bytes = EncodeWav(clip);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open and a failed write both leave the stream in a failed state, so one test covers
  // them.
  if (!file) {
    if (error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace fb
