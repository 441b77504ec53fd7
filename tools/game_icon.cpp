// Writes the game's icon (the one the window shows) as a PNG for the desktop entry:
//   game_icon OUT.png [SIZE]   (SIZE in pixels, default 256)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/image_io.h"
#include "platform/window/window_icon.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: game_icon OUT.png [SIZE]\n");
    return 2;
  }
  const int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (size < 8 || size > 4096) {
    std::fprintf(stderr, "game_icon: SIZE must be 8 to 4096 pixels\n");
    return 2;
  }
  return fb::WritePng(argv[1], size, size, fb::DrawGameIcon(size)) ? 0 : 1;
}
