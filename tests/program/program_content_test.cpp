// The program given what it cannot use: a build whose assets folder is gone or broken, input
// scripts that are not script files, a recording it cannot write. Each is refused up front
// with a message naming the file, and a player's saves are left exactly as they were.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include <nlohmann/json.hpp>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace fb::test {
namespace {

// The self-removing folder (program_runner.h's TempDir() is a plain function of that name).
using Folder = class TempDir;

// Every file of the data directory with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = Slurp(e.path());
  return files;
}

RunResult WithAssets(const fs::path& assets, const std::string& program, const std::string& args) {
  return RunCommand("FROSTBLADE_ASSETS_DIR=" + assets.string() + " " + program + " " + args);
}

const std::string GAME = FB_BINARY_DIR "/src/program/frostblade";

TEST(ProgramContent, MissingOrBrokenLevelsStopTheGameBeforeTheSavesAreTouched) {
  Folder data("moved-data");
  // A player's progress: a won first level, claimed.
  const RunResult first = Frostblade("--headless --level 0 --start --seed 5 --frames 700 --data-dir " + data.String() +
                                     " --input " FB_SOURCE_DIR "/tests/program/golden/level1_win.txt");
  ASSERT_EQ(first.code, 0) << first.output;
  const auto saved = Snapshot(data.Path());
  ASSERT_TRUE(saved.count("settings.db"));

  Folder broken("broken-assets");
  fs::copy(FB_SOURCE_DIR "/assets", broken.Path(), fs::copy_options::recursive);
  {
    // The first enemy's kind becomes a number.
    nlohmann::json level = nlohmann::json::parse(Slurp(broken / "levels/level_02.json"));
    level["enemies"][0]["kind"] = 7;
    std::ofstream(broken / "levels/level_02.json", std::ios::trunc) << level.dump(2);
  }
  const struct {
    const char* what;
    fs::path assets;
    const char* says;
  } cases[] = {
      {"a moved build", broken / "nowhere", "nowhere/levels/index.json: cannot be read"},
      {"a level of the wrong type", broken.Path(), "level_02.json: field 'enemies[0].kind': expected a text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = WithAssets(c.assets, GAME, "--headless --frames 60 --data-dir " + data.String());
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("the game's content cannot be loaded"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_TRUE(Snapshot(data.Path()) == saved) << "the saves must be byte for byte as they were";
    // The checks of the level files refuse the same folder without aborting.
    EXPECT_EQ(WithAssets(c.assets, GAME, "--check-levels").code, 1);
    EXPECT_EQ(Tool("level_checker", (c.assets / "levels").string()).code, 1);
  }
}

TEST(ProgramContent, InputThatIsNotAScriptFileAndAnUnwritableRecordingAreRefusedAtStart) {
  Folder d("program-files");
  std::ofstream(d / "nul.txt", std::ios::binary) << std::string("30\0zz down 1 2\n", 15);
  std::ofstream(d / "huge.txt").close();
  fs::resize_file(d / "huge.txt", (16u << 20) + 1);
  fs::create_directories(d / "folder");
  ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0644), 0);
  std::ofstream(d / "locked.txt") << "x\n";
  fs::permissions(d / "locked.txt", fs::perms::none);
  const struct {
    std::string args;
    std::string says;
  } cases[] = {
      {"--input /dev/zero", "/dev/zero: cannot be read (not a regular file)"},
      {"--input " + (d / "folder").string(), "folder: cannot be read (is a directory)"},
      {"--input " + (d / "missing.txt").string(), "missing.txt: cannot be read (no such file or directory)"},
      // Root reads it anyway; anyone else is told why not.
      {"--input " + (d / "locked.txt").string(),
       ::geteuid() == 0 ? "locked.txt:1: expected" : "locked.txt: cannot be read (permission denied)"},
      {"--input " + (d / "nul.txt").string(), "nul.txt:1: expected text without NUL bytes"},
      {"--input " + (d / "huge.txt").string(), "huge.txt: cannot be read (larger than 16 MiB)"},
      {"--record " + (d / "folder").string(), "--record " + (d / "folder").string() + ": cannot be written"},
      {"--record " + (d / "no/such/dir/rec.txt").string(), "rec.txt: cannot be written"},
      {"--record " + (d / "pipe").string(), "pipe: cannot be written (not a regular file)"},
      {"--record /dev/full", "/dev/full: cannot be written (not a regular file)"},
      {"--record /proc/version", "/proc/version: cannot be written"},
  };
  for (const auto& c : cases) {
    // A long run: a refusal must come before the frames, not after them.
    const RunResult r = Frostblade("--headless --frames 100000000 --data-dir " + (d / "data").string() + " " + c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_FALSE(fs::exists(d / "data" / "settings.db")) << c.args;
  }
}

}  // namespace
}  // namespace fb::test
