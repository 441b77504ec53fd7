#pragma once
// A hidden window with an OpenGL 3.3 core context, for tests, benchmarks and tools that
// render without showing anything (with SDL_VIDEODRIVER=offscreen it needs no display). The
// surface owns the window and the context and makes the context current on creation.
// Creation fails, with a reason, where no GL context can be made.
#include <memory>
#include <string>

namespace fb {

class GlSurface {
 public:
  // Sets SDL_VIDEODRIVER=offscreen when no driver is chosen.
  static std::unique_ptr<GlSurface> Create(int width, int height, std::string* error);
  ~GlSurface();
  GlSurface(const GlSurface&) = delete;
  GlSurface& operator=(const GlSurface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  void MakeCurrent();

 private:
  GlSurface() = default;
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  int width_ = 0, height_ = 0;
};

// Asks SDL for a 3.3 core context with depth (call before creating the window).
void SetGlContextAttributes();

}  // namespace fb
