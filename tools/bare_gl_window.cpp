// bare_gl_window: the memory floor of a window, made from SDL and OpenGL alone (no game or
// engine code). It opens a window of the given size with the same kind of context as the
// game's (OpenGL 3.3 core, double-buffered, 24-bit depth), clears and swaps it FRAMES times
// at 120 frames per second, and prints its peak resident set size.
//
//   bare_gl_window [WIDTHxHEIGHT] [FRAMES]      (540x1170 and 240 by default)
//
// SDL's offscreen driver when no video driver is chosen. Exit code 0; 1 when no window or
// context can be made; 2 for bad arguments.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double PeakResidentMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 540, height = 1170, frames = 240;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) argc = 0;
  if (argc > 2) frames = std::atoi(argv[2]);
  if (argc == 0 || argc > 3 || width <= 0 || height <= 0 || frames <= 0) {
    std::fprintf(stderr, "usage: bare_gl_window [WIDTHxHEIGHT] [FRAMES]\n");
    return 2;
  }
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_gl_window: no video driver: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare_gl_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare_gl_window: no OpenGL 3.3 core window: %s\n", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  for (int f = 0; f < frames; ++f) {
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    const double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - start) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    if (ms < 1000.0 / 120.0) SDL_Delay(static_cast<Uint32>(1000.0 / 120.0 - ms));
  }
  std::printf("bare window %dx%d, %d frames: peak resident %.1f MB\n", width, height, frames, PeakResidentMb());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
