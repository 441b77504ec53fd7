#include "platform/window/window_module.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_surface.h"

namespace fb {

namespace {

bool KeyFromSdl(SDL_Keycode k, Key* out) {
  switch (k) {
    case SDLK_ESCAPE: *out = Key::Escape; return true;
    case SDLK_AC_BACK: *out = Key::Escape; return true;  // the phone's back button
    case SDLK_F11: *out = Key::F11; return true;
    case SDLK_SPACE: *out = Key::Space; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: *out = Key::Enter; return true;
    case SDLK_BACKSPACE: *out = Key::Backspace; return true;
    case SDLK_TAB: *out = Key::Tab; return true;
    case SDLK_LEFT: *out = Key::Left; return true;
    case SDLK_RIGHT: *out = Key::Right; return true;
    case SDLK_UP: *out = Key::Up; return true;
    case SDLK_DOWN: *out = Key::Down; return true;
    default: return false;
  }
}

}  // namespace

WindowModule::WindowModule(Engine& engine) : engine_(engine) {}

WindowModule::~WindowModule() { Close(); }

WindowModule& WindowModule::Install(Engine& engine) {
  if (auto* w = engine.GetModule<WindowModule>()) return *w;
  return *engine.AddModule<WindowModule>(engine);
}

bool WindowModule::Open(const WindowSettings& s, std::string* error) {
  FB_ASSERT(!window_, "the window is already open");
  // Touches arrive as finger events; SDL's mouse copies of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("no video driver: ") + SDL_GetError();
    return false;
  }
  SetGlContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
  if (!window_) {
    if (error) *error = std::string("cannot create the window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  fullscreen_ = s.fullscreen;
  closeRequested_ = false;
  UpdateScreenSize();
  return true;
}

void WindowModule::Close() {
  if (!window_) return;
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  context_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 WindowModule::DrawableSize() const {
  if (!window_) return {0, 0};
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 WindowModule::WindowSize() const {
  if (!window_) return {0, 0};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void WindowModule::UpdateScreenSize() {
  glm::ivec2 d = DrawableSize();
  if (d.x > 0 && d.y > 0) engine_.screenSize = d;
  pointer_.SetSizes(WindowSize(), d);
}

int WindowModule::AddEventListener(EventListener listener) {
  FB_ASSERT(listener != nullptr, "an event listener must be callable");
  listeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void WindowModule::RemoveEventListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                   listeners_.end());
}

void WindowModule::SetFullscreen(bool on) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log("cannot switch full screen: %s", SDL_GetError());
    return;
  }
  fullscreen_ = on;
  UpdateScreenSize();
}

bool WindowModule::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i].fn(e);
    Translate(e);
  }
  return !closeRequested_;
}

void WindowModule::SwapBuffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void WindowModule::Translate(const SDL_Event& e) {
  Input& in = engine_.GetInput();
  auto queue = [&](const std::optional<InputEvent>& ev) {
    if (ev && forwardInput) in.Queue(*ev);
  };
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A finger or button held while focus goes is never released to us.
          queue(pointer_.Cancel());
          engine_.SendAppFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.SendAppFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!minimized_) engine_.SendAppPause(true);
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          if (minimized_) engine_.SendAppPause(false);
          minimized_ = false;
          break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      queue(pointer_.MouseDown(e.button.x, e.button.y, e.button.button == SDL_BUTTON_LEFT, e.button.which == SDL_TOUCH_MOUSEID));
      break;
    case SDL_MOUSEBUTTONUP:
      queue(pointer_.MouseUp(e.button.x, e.button.y, e.button.button == SDL_BUTTON_LEFT, e.button.which == SDL_TOUCH_MOUSEID));
      break;
    case SDL_MOUSEMOTION:
      queue(pointer_.MouseMove(e.motion.x, e.motion.y, e.motion.which == SDL_TOUCH_MOUSEID));
      break;
    case SDL_FINGERDOWN: queue(pointer_.FingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y)); break;
    case SDL_FINGERMOTION: queue(pointer_.FingerMove(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y)); break;
    case SDL_FINGERUP: queue(pointer_.FingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y)); break;
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      Key k;
      if (!KeyFromSdl(e.key.keysym.sym, &k)) break;
      if (k == Key::F11) ToggleFullscreen();
      if (forwardInput) in.QueueKey(k);
      break;
    }
    default:
      break;
  }
}

}  // namespace fb
