// Runs the built game in a window on SDL's offscreen driver and looks at what it wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/render/gl_surface.h"
#include "platform/render/image_io.h"
#include "platform/store/settings_store.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

namespace fs = std::filesystem;

class WindowSmoke : public ::testing::Test {
 protected:
  // The surface is only a probe and is dropped at once; a skip here keeps the test body from
  // running.
  void SetUp() override {
    std::string err;
    if (!GlSurface::Create(16, 16, &err)) GTEST_SKIP() << "no OpenGL 3.3 context available (" << err << ")";
  }
  // The shell sets the drivers for this one command. Paths are in single quotes, but args is
  // pasted in as it is, so callers quote their own paths. Each run overwrites the log, and the
  // data directory carries over between runs of one test.
  int Run(const std::string& args) {
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" FB_BINARY_DIR "/src/program/frostblade' --data-dir '" +
                      (dir / "data").string() + "' --seed 5 " + args + " > '" + (dir / "log.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code; anything but a normal exit becomes -1,
    // so it cannot pass for success.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string LogText() {
    std::ifstream f(dir / "log.txt");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  test::TempDir dir{"window-smoke"};
};

// The window's size: the phone's shape by default, --window's, or the one remembered from
// the last run (a damaged one is not taken). No size is fitted to a screen here: the offscreen
// driver has none.
TEST_F(WindowSmoke, ScreenshotOfTheLastFrame) {
  // In the last two rows only the width is bad, yet the good height of 480 is dropped with it and
  // the default 540x1170 is expected.
  struct Case {
    std::string sizeArg;
    int rememberedW, rememberedH;  // 0: nothing remembered
    int w, h;
  } cases[] = {{"", 0, 0, 540, 1170},
               {"--window 300x400", 0, 0, 300, 400},
               {"", 320, 480, 320, 480},
               {"--window 300x400", 320, 480, 300, 400},
               {"", 2000000000, 480, 540, 1170},
               {"", -5, 480, 540, 1170}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sizeArg + " remembered " + std::to_string(k.rememberedW) + "x" + std::to_string(k.rememberedH));
    // Clears what the row before stored, or its window size would be remembered here.
    fs::remove_all(dir / "data");
    // The store goes out of scope before Run starts the game on the same directory.
    if (k.rememberedW) {
      std::string err;
      auto store = SettingsStore::Open(dir / "data", &err);
      ASSERT_NE(store, nullptr) << err;
      store->SetInt("frostblade.window.x", 10);
      store->SetInt("frostblade.window.y", 20);
      store->SetInt("frostblade.window.width", k.rememberedW);
      store->SetInt("frostblade.window.height", k.rememberedH);
    }
    const std::string png = (dir / "shot.png").string();
    // Without this a run that wrote no picture could pass on the previous row's.
    fs::remove(png);
    ASSERT_EQ(Run("--frames 30 --screenshot '" + png + "' " + k.sizeArg), 0) << LogText();
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(ReadPng(png, &w, &h, &px)) << LogText();
    EXPECT_EQ(w, k.w);
    EXPECT_EQ(h, k.h);
    // Compares red, green and blue of each later pixel with the first, four bytes apart, until one
    // differs; alpha is left out.
    bool varied = false;
    for (size_t i = 4; i < px.size() && !varied; i += 4)
      varied = px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2];
    EXPECT_TRUE(varied) << "the picture is one flat colour";
  }
}

TEST_F(WindowSmoke, RecordingInAWindowReplays) {
  const std::string rec = (dir / "session.txt").string();
  ASSERT_EQ(Run("--frames 5 --record '" + rec + "'"), 0) << LogText();
  std::ifstream f(rec);
  std::stringstream s;
  s << f.rdbuf();
  // The 5 is the --seed that Run passes to every game it starts.
  EXPECT_NE(s.str().find("0 seed 5"), std::string::npos) << s.str();
  EXPECT_NE(s.str().find(" dt "), std::string::npos) << "real frame times are recorded: " << s.str();
  // The replay is judged by its exit code alone.
  EXPECT_EQ(Run("--frames 5 --input '" + rec + "'"), 0) << LogText();
}

}  // namespace
}  // namespace fb
