// frostblade: the game's program. Everything it does is set up in setup/ and run by the
// platform's app runner.
#include <string>
#include <vector>

#include "setup/game_setup.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return fb::RunApp(args, fb::MakeGameSetup());
}
