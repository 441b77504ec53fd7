/*
 * Checks that SampleBuffer copies on write: copies and shares refer to one block of samples until
 * somebody writes, and the written buffer must then move to a block of its own. One test runs each
 * kind of write with a copy and a share outstanding. The other covers a sole holder, which writes
 * in place, and the empty buffer.
 */
#include "platform/audio/sample_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fb {
namespace {

// Every way of writing to a buffer must leave a copy made before it, and a device's share,
// exactly as they were.
TEST(SampleBufferTest, WritesNeverReachACopyOrAShare) {
  const std::vector<int16_t> original{1, 2, 3, 4};
  struct Case {
    std::string what;
    std::function<void(SampleBuffer&)> write;
    std::vector<int16_t> after;
  };
  // The assign case takes its range from the buffer being replaced, so the last sample must still
  // be readable during the write.
  const std::vector<Case> cases = {
      {"index", [](SampleBuffer& b) { b[1] = 9; }, {1, 9, 3, 4}},
      {"data", [](SampleBuffer& b) { b.data()[3] = 9; }, {1, 2, 3, 9}},
      {"begin", [](SampleBuffer& b) { *b.begin() = 9; }, {9, 2, 3, 4}},
      {"resize", [](SampleBuffer& b) { b.resize(2); }, {1, 2}},
      {"push_back", [](SampleBuffer& b) { b.push_back(5); }, {1, 2, 3, 4, 5}},
      {"assign", [](SampleBuffer& b) { b.assign(b.end() - 1, b.end()); }, {4}},
      {"clear", [](SampleBuffer& b) { b.clear(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleBuffer buffer = original;
    const SampleBuffer copy = buffer;
    const auto share = buffer.Share();
    // The const data() is needed here: the other overload hands out a writable pointer, so it must
    // detach the buffer first and the addresses would differ.
    EXPECT_EQ(copy.data(), std::as_const(buffer).data()) << "a copy shares until written";
    c.write(buffer);
    EXPECT_EQ(buffer, SampleBuffer(c.after));
    EXPECT_EQ(copy, SampleBuffer(original));
    EXPECT_EQ(*share, original);
  }
}

TEST(SampleBufferTest, AShareOutlivesItsBufferAndAnUnsharedBufferIsWrittenInPlace) {
  auto buffer = std::make_unique<SampleBuffer>(std::vector<int16_t>{7, 8});
  const int16_t* storage = buffer->data();
  (*buffer)[0] = 6;
  EXPECT_EQ(buffer->data(), storage) << "nobody else holds the samples: no copy";
  const auto share = buffer->Share();
  buffer.reset();
  EXPECT_EQ(*share, (std::vector<int16_t>{6, 8}));

  const SampleBuffer empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.Share(), nullptr);
  EXPECT_EQ(empty.begin(), empty.end());
  EXPECT_EQ(empty, SampleBuffer(std::vector<int16_t>{}));
}

}  // namespace
}  // namespace fb
