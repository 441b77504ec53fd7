// The program installed as a desktop program: into a prefix, then the whole tree moved
// elsewhere, it still finds its own assets (not the checkout's) and plays; the tree holds what
// a desktop and a packager need, which the validators accept; and the Debian package made of
// it holds the same files.
#include <gtest/gtest.h>

#include "support/program_runner.h"

namespace fb::test {
namespace {

bool Have(const char* tool) { return RunCommand(std::string("command -v ") + tool + " >/dev/null").code == 0; }

// The files an install tree holds besides the assets, relative to its prefix.
const char* const INSTALLED[] = {
    "bin/frostblade",
    "share/games/frostblade/assets/levels/index.json",
    "share/applications/frostblade.desktop",
    "share/icons/hicolor/256x256/apps/frostblade.png",
    "share/metainfo/io.github.frostblade.Frostblade.metainfo.xml",
    "share/doc/frostblade/LICENSE",
    "share/doc/frostblade/notices/libsdl2-dev.copyright",
    "share/doc/frostblade/notices/libbullet-dev.copyright",
    "share/doc/frostblade/notices/libimgui-dev.copyright",
    "share/doc/frostblade/notices/libsqlite3-dev.copyright",
    "share/doc/frostblade/notices/fonts-dejavu-core.copyright",
};

TEST(ProgramInstall, AnInstalledTreeMovedElsewhereRunsOnItsOwnAssets) {
  const TempDir dir("install");
  const fs::path first = dir.Path() / "first", moved = dir.Path() / "moved";
  RunResult r = RunCommand("cmake --install " FB_BINARY_DIR " --strip --prefix " + first.string());
  ASSERT_EQ(r.code, 0) << r.output;
  for (const char* f : INSTALLED) EXPECT_TRUE(fs::is_regular_file(first / f)) << f;
  // Nothing of the install where the per-user saves live (share/frostblade under ~/.local).
  EXPECT_FALSE(fs::exists(first / "share/frostblade"));
  // The entry starts the program on PATH, and the manifest lists everything installed.
  EXPECT_NE(Slurp(first / "share/applications/frostblade.desktop").find("\nExec=frostblade\n"), std::string::npos);
  const std::string manifest = Slurp(fs::path(FB_BINARY_DIR) / "install_manifest.txt");
  for (const char* f : {"share/applications/frostblade.desktop", "share/icons/hicolor/256x256/apps/frostblade.png"})
    EXPECT_NE(manifest.find((first / f).string()), std::string::npos) << f;
  if (Have("readelf")) {
    EXPECT_EQ(RunCommand("readelf -S " + (first / "bin/frostblade").string() + " | grep -c symtab").output, "0\n")
        << "installed stripped";
  }
  if (Have("desktop-file-validate")) {
    r = RunCommand("desktop-file-validate " + (first / "share/applications/frostblade.desktop").string());
    EXPECT_EQ(r.code, 0) << r.output;
  }
  if (Have("appstreamcli")) {
    r = RunCommand("appstreamcli validate --no-net " +
                   (first / "share/metainfo/io.github.frostblade.Frostblade.metainfo.xml").string());
    EXPECT_EQ(r.code, 0) << r.output;
  }
  fs::rename(first, moved);

  const std::string program = (moved / "bin/frostblade").string();
  r = RunCommand(program + " --help");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("assets: " + (moved / "share/games/frostblade/assets").string()), std::string::npos) << r.output;
  const fs::path data = dir.Path() / "data";
  r = RunCommand(program + " --headless --seed 5 --level 2 --start --frames 300 --data-dir " + data.string());
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(fs::exists(data / "analytics.jsonl"));
}

TEST(ProgramInstall, TheDebianPackageHoldsTheInstallTreeAndDependsOnRuntimeLibrariesOnly) {
  if (!Have("cpack") || !Have("dpkg-deb") || !Have("dpkg-shlibdeps")) GTEST_SKIP() << "no Debian packaging tools";
  const TempDir dir("deb");
  RunResult r = RunCommand("cd " FB_BINARY_DIR " && cpack -G DEB -B " + dir.String());
  ASSERT_EQ(r.code, 0) << r.output;
  std::string deb;
  for (const auto& e : fs::directory_iterator(dir.Path()))
    if (e.path().extension() == ".deb") deb = e.path().string();
  ASSERT_FALSE(deb.empty()) << r.output;
  const std::string files = RunCommand("dpkg-deb -c " + deb).output;
  for (const char* f : INSTALLED) EXPECT_NE(files.find(std::string("./usr/") + f), std::string::npos) << f;
  const std::string depends = RunCommand("dpkg-deb -f " + deb + " Depends").output;
  EXPECT_NE(depends.find("libsdl2-2.0-0"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("-dev"), std::string::npos) << depends;
}

}  // namespace
}  // namespace fb::test
