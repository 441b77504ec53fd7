#pragma once
// How the game plugs into the program: the modules, scenes and templates it installs into
// a fresh engine, and the command-line choices it applies once the start scene is up.
#include "platform/app/app_runner.h"

namespace fb {

GameSetup MakeGameSetup();

}  // namespace fb
