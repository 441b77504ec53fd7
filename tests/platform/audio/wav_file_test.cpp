/*
 * Checks the WAV encoder byte by byte, then the file writer against the encoder. The header test
 * reads fields and samples back at fixed offsets through small little-endian readers, so it does
 * not depend on the encoder to interpret its own output. The writer test compares the bytes on
 * disk with EncodeWav's result for the same clip, then covers the failure path.
 */
#include "platform/audio/wav_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fb {
namespace {

// The top byte is widened before its shift: as a promoted int, a value of 128 or more shifted by
// 24 would reach the sign bit. The index is not checked, so b must hold at least at + 4 bytes.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
std::string Tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

TEST(WavFileTest, HeaderDescribesTheClip) {
  struct Case {
    int channels;
    std::vector<int16_t> samples;
  };
  // Covers both int16 limits, stereo interleaving and an empty clip, whose output is the 44-byte
  // header alone with a data size of 0.
  const Case cases[] = {{1, {0, 1000, -1000, 32767, -32768}}, {2, {1, -1, 2, -2}}, {1, {}}};
  for (const Case& c : cases) {
    AudioClip clip{"t", c.channels, c.samples};
    const std::vector<uint8_t> wav = EncodeWav(clip);
    const uint32_t dataBytes = uint32_t(c.samples.size() * 2);
    // A wrong size ends the test here, before the readers below can index past the end.
    ASSERT_EQ(wav.size(), 44 + dataBytes);
    EXPECT_EQ(Tag(wav, 0), "RIFF");
    EXPECT_EQ(U32(wav, 4), 36 + dataBytes);
    EXPECT_EQ(Tag(wav, 8), "WAVE");
    EXPECT_EQ(Tag(wav, 12), "fmt ");
    EXPECT_EQ(U32(wav, 16), 16u);
    EXPECT_EQ(U16(wav, 20), 1u);  // PCM
    EXPECT_EQ(U16(wav, 22), c.channels);
    EXPECT_EQ(U32(wav, 24), 44100u);
    EXPECT_EQ(U32(wav, 28), 44100u * 2 * c.channels);  // byte rate
    EXPECT_EQ(U16(wav, 32), 2 * c.channels);           // block align
    EXPECT_EQ(U16(wav, 34), 16u);
    EXPECT_EQ(Tag(wav, 36), "data");
    EXPECT_EQ(U32(wav, 40), dataBytes);
    for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_EQ(int16_t(U16(wav, 44 + 2 * i)), c.samples[i]);
  }
}

TEST(WavFileTest, WritesTheFileOrSaysWhyNot) {
  const AudioClip clip{"t", 1, {5, -5, 7}};
  const std::filesystem::path path = std::filesystem::path(FB_BINARY_DIR) / "wav_file_test.wav";
  std::string error;
  ASSERT_TRUE(WriteWav(clip, path, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, EncodeWav(clip));
  std::filesystem::remove(path);

  EXPECT_FALSE(WriteWav(clip, "/nonexistent-dir/x.wav", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos);
}

}  // namespace
}  // namespace fb
