#pragma once
// Where the game's data files (levels, services configuration) live, the first of:
// FROSTBLADE_ASSETS_DIR when it is set (a test that points the game at a folder of its own);
// ../share/games/frostblade/assets beside the running program (an installed or moved install
// tree, bin/frostblade; a folder apart from share/frostblade, where the per-user saves live
// under ~/.local); the assets folder of the checkout the game was built from.
#include <string>

namespace fb {

std::string AssetsDir();

// The folder an install tree keeps the assets in, relative to the program's own folder.
inline constexpr const char* INSTALLED_ASSETS_DIR = "../share/games/frostblade/assets";

}  // namespace fb
