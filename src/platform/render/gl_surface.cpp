/*
 * Starts SDL video, then makes a hidden window and a GL context, and takes them down in reverse
 * order. When a step fails, Create undoes the steps before it, so a surface that reaches the
 * caller holds both handles. The context attributes are set between video start and window
 * creation because SDL chooses the window's pixel format from them.
 */
#include "platform/render/gl_surface.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/render/gl_api.h"

namespace fb {

void SetGlContextAttributes() {
  // OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_IS_ES ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, GL_IS_ES ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

std::unique_ptr<GlSurface> GlSurface::Create(int width, int height, std::string* error) {
  // SDL reads this variable while video starts, so it has to be set before the init call.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no video driver: ") + SDL_GetError();
    return nullptr;
  }
  SetGlContextAttributes();
  SDL_Window* w = SDL_CreateWindow("frostblade-offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                   height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) {
    // SDL's message is copied before the cleanup calls below, which may replace it.
    if (error) *error = std::string("cannot create a GL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    if (error) *error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<GlSurface> s(new GlSurface());
  s->window_ = w;
  s->context_ = ctx;
  s->width_ = width;
  s->height_ = height;
  s->MakeCurrent();
  return s;
}

GlSurface::~GlSurface() {
  if (context_) {
    // The context is detached before it is deleted, and deleted before its window. Afterwards this
    // thread has no current context.
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlSurface::MakeCurrent() { SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_); }

}  // namespace fb
