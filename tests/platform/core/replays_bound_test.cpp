// The saved replays' folder stays under its size limit: the oldest replays go first, the one
// just saved always stays, and files that are no replays are left alone.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/replay_recorder.h"
#include "support/temp_dir.h"

namespace fb::test {
namespace {

namespace fs = std::filesystem;

TEST(ReplaysBound, TheOldestReplaysGoUntilTheRestFit) {
  const TempDir dir("replays");
  const fs::path& d = dir.Path();
  // name, bytes, age in minutes
  const struct {
    const char* name;
    int bytes;
    int age;
  } files[] = {{"a.txt", 400, 50}, {"b.txt", 100, 40}, {"c.txt", 300, 30}, {"d.txt", 300, 20},
               {"new.txt", 500, 0}, {"notes.md", 5000, 60}};
  const auto now = fs::file_time_type::clock::now();
  for (const auto& f : files) {
    std::ofstream(d / f.name) << std::string(static_cast<size_t>(f.bytes), 'x');
    fs::last_write_time(d / f.name, now - std::chrono::minutes(f.age));
  }
  // 1000 bytes: new (500, kept however large) + d (300) fit; c would not, so c, b and a go,
  // b too although it would fit: what goes is the oldest.
  EXPECT_EQ(ReplayRecorder::BoundReplays(d, 1000, d / "new.txt"), 3);
  for (const auto& f : files) {
    const bool kept = std::string(f.name) == "new.txt" || std::string(f.name) == "d.txt" ||
                      std::string(f.name) == "notes.md";
    EXPECT_EQ(fs::exists(d / f.name), kept) << f.name;
  }
  EXPECT_EQ(ReplayRecorder::BoundReplays(d, 10, d / "new.txt"), 1) << "only the one just saved is left";
  EXPECT_TRUE(fs::exists(d / "new.txt"));
}

}  // namespace
}  // namespace fb::test
