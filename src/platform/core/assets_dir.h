#pragma once
// Where the game's data files (levels, services configuration) live: the assets folder of the
// checkout the game was built from, or FROSTBLADE_ASSETS_DIR when it is set (a build that was
// moved, or a test that points the game at a folder of its own).
#include <string>

namespace fb {

std::string AssetsDir();

}  // namespace fb
