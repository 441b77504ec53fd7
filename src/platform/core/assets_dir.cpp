#include "platform/core/assets_dir.h"

#include <cstdlib>

namespace fb {

std::string AssetsDir() {
  const char* dir = std::getenv("FROSTBLADE_ASSETS_DIR");
  return dir && *dir ? std::string(dir) : std::string(FB_ASSETS_DIR);
}

}  // namespace fb
