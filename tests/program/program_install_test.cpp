// The program installed as a desktop program: into a prefix, then the whole tree moved
// elsewhere, it still finds its own assets (not the checkout's) and plays.
#include <gtest/gtest.h>

#include "support/program_runner.h"

namespace fb::test {
namespace {

TEST(ProgramInstall, AnInstalledTreeMovedElsewhereRunsOnItsOwnAssets) {
  const TempDir dir("install");
  const fs::path first = dir.Path() / "first", moved = dir.Path() / "moved";
  RunResult r = RunCommand("cmake --install " FB_BINARY_DIR " --prefix " + first.string());
  ASSERT_EQ(r.code, 0) << r.output;
  for (const char* f : {"bin/frostblade", "share/frostblade/assets/levels/index.json",
                        "share/applications/frostblade.desktop", "share/icons/hicolor/256x256/apps/frostblade.png"})
    EXPECT_TRUE(fs::is_regular_file(first / f)) << f;
  EXPECT_NE(Slurp(first / "share/applications/frostblade.desktop").find("Exec=" + (first / "bin/frostblade").string()),
            std::string::npos);
  fs::rename(first, moved);

  const std::string program = (moved / "bin/frostblade").string();
  r = RunCommand(program + " --help");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("assets: " + (moved / "share/frostblade/assets").string()), std::string::npos) << r.output;
  const fs::path data = dir.Path() / "data";
  r = RunCommand(program + " --headless --seed 5 --level 2 --start --frames 300 --data-dir " + data.string());
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(fs::exists(data / "analytics.jsonl"));
}

}  // namespace
}  // namespace fb::test
