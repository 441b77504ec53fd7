#include "platform/core/assets_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fb {

namespace {

// The assets of the install tree the program runs from, or empty (a build tree).
std::string InstalledAssetsDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  const fs::path dir = (exe.parent_path() / INSTALLED_ASSETS_DIR).lexically_normal();
  return fs::is_directory(dir / "levels", ec) ? dir.string() : std::string();
}

}  // namespace

std::string AssetsDir() {
  const char* dir = std::getenv("FROSTBLADE_ASSETS_DIR");
  if (dir && *dir) return dir;
  // Found once: the program does not move while it runs.
  static const std::string installed = InstalledAssetsDir();
  return installed.empty() ? std::string(FB_ASSETS_DIR) : installed;
}

}  // namespace fb
