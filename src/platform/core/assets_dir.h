#pragma once
// Where the game's data files (levels, services configuration) live, the first of:
// FROSTBLADE_ASSETS_DIR when it is set (a test that points the game at a folder of its own);
// ../share/frostblade/assets beside the running program (an installed or moved install tree,
// bin/frostblade); the assets folder of the checkout the game was built from.
#include <string>

namespace fb {

std::string AssetsDir();

// The folder an install tree keeps the assets in, relative to the program's own folder.
inline constexpr const char* INSTALLED_ASSETS_DIR = "../share/frostblade/assets";

}  // namespace fb
