/*
 * Runs an SDL window with its GL context and turns SDL events into engine input. Open asks the
 * displays for their areas, lets PlaceWindow choose the rectangle and creates the window and
 * context; Close undoes this. PumpEvents and WaitForEvents hand each event to the listeners and
 * then to Translate, which maps keys and pad buttons through the tables at the top and pointer
 * events through the tracker. Translate also records focus, minimising and close requests in
 * flags, from which HoldTime decides whether game time stands still and PumpEvents whether to go
 * on.
 */
#include "platform/window/window_module.h"

#include <SDL.h>

#include <cstring>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_surface.h"
#include "platform/window/window_icon.h"

namespace fb {

namespace {

// Looks at the physical place first and at the layout's symbol only if that gives nothing. An
// unmapped key returns false and leaves `out` unset, so callers must check the result before using
// it.
bool KeyFromSdl(const SDL_Keysym& key, Key* out) {
  // The four swipe letters are places on the keyboard, not letters: an AZERTY or Dvorak hand
  // rests where a QWERTY one does.
  switch (key.scancode) {
    case SDL_SCANCODE_W: *out = Key::W; return true;
    case SDL_SCANCODE_A: *out = Key::A; return true;
    case SDL_SCANCODE_S: *out = Key::S; return true;
    case SDL_SCANCODE_D: *out = Key::D; return true;
    default: break;
  }
  switch (key.sym) {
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

bool PadButtonFromSdl(uint8_t b, Key* out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: *out = Key::PadA; return true;
    case SDL_CONTROLLER_BUTTON_B: *out = Key::PadB; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: *out = Key::PadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: *out = Key::PadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: *out = Key::PadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: *out = Key::PadRight; return true;
    case SDL_CONTROLLER_BUTTON_START: *out = Key::PadStart; return true;
    default: return false;
  }
}

// Stick positions are queued only when they change by this much, so a resting thumb's jitter
// does not fill the input (and a recording) with events.
constexpr float STICK_STEP = 1.0f / 64;

// The displays' usable areas, the primary first; none on drivers without a real screen,
// whose made-up display size (offscreen's 1024x768) must not shrink a screenshot's window.
std::vector<ScreenRect> UsableDisplayAreas() {
  std::vector<ScreenRect> out;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return out;
  // SDL returns a negative count on failure, and the loop then adds nothing. A display whose
  // bounds cannot be read or are empty is skipped.
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({{r.x, r.y}, {r.w, r.h}});
  }
  return out;
}

WindowRequest MakeRequest(const WindowSettings& s) {
  WindowRequest r;
  // Left empty when no size was asked for: PlaceWindow looks at the size first and would never
  // reach the remembered rectangle otherwise.
  if (s.sizeGiven) r.size = glm::ivec2(s.width, s.height);
  r.remembered = s.remembered;
  r.usable = UsableDisplayAreas();
  return r;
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
  // The other direction: a mouse click must not come a second time as a made-up finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Gamepads are welcome but not needed: without the subsystem the game plays by keys and pointer.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log("no gamepad support: %s", SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("no video driver: ") + SDL_GetError();
    return false;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SetGlContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
  // Has to come after the video subsystem is up, since it asks SDL for the driver and the
  // displays.
  const WindowRequest request = MakeRequest(s);
  onRealScreen_ = !request.usable.empty();
  const WindowPlacement place = PlaceWindow(request);
  if (!place.note.empty()) Log("%s", place.note.c_str());
  const int x = place.pos ? place.pos->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = place.pos ? place.pos->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  window_ = SDL_CreateWindow(s.title.c_str(), x, y, place.size.x, place.size.y, flags);
  if (!window_) {
    if (error) *error = std::string("cannot create the window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // The error text is taken before the window is destroyed, because later SDL calls may replace
    // it.
    if (error) *error = std::string((GL_IS_ES ? "cannot create an OpenGL ES 3.0 (WebGL 2) context: " : "cannot create an OpenGL 3.3 core context: ")) + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SetIcon();
  fullscreen_ = s.fullscreen;
  closeRequested_ = false;
  UpdateScreenSize();
  return true;
}

// Does nothing when no window is open, so the destructor may run after an explicit Close. GL
// objects go first, then the context, then the window, and the video subsystem last.
void WindowModule::Close() {
  if (!window_) return;
  for (void* pad : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  pads_.clear();
  // Open carries on when gamepad support fails to start, so it is shut down only if it is running.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
#ifndef __EMSCRIPTEN__
  // Deleting the fence needs the context still current, so this comes before the context is let
  // go.
  if (lastFrameFence_) glDeleteSync(static_cast<GLsync>(lastFrameFence_));
  lastFrameFence_ = nullptr;
#endif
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

// A drawable of zero size leaves engine_.screenSize at its last real value, so nothing divides by
// or allocates for an empty screen. The tracker gets both sizes because they can differ: a
// 540x1170 window at double density has a 1080x2340 drawable.
void WindowModule::UpdateScreenSize() {
  glm::ivec2 d = DrawableSize();
  if (d.x > 0 && d.y > 0) engine_.screenSize = d;
  pointer_.SetSizes(WindowSize(), d);
}

// Ids count up from 1 and are not handed out again after a removal, so a stale id cannot remove a
// newer listener.
int WindowModule::AddEventListener(EventListener listener) {
  FB_ASSERT(listener != nullptr, "an event listener must be callable");
  listeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void WindowModule::RemoveEventListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                   listeners_.end());
}

// fullscreen_ changes only after SDL has accepted the switch, so a failed one leaves the flag
// matching the window.
void WindowModule::SetFullscreen(bool on) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log("cannot switch full screen: %s", SDL_GetError());
    return;
  }
  fullscreen_ = on;
  UpdateScreenSize();
}

// closeRequested_ stays set until the next Open, so once this has returned false it keeps doing
// so.
bool WindowModule::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i].fn(e);
    Translate(e);
  }
  // Also when a replay hands the input back to a window that is out of focus.
  HoldTime();
  return !closeRequested_;
}

// The wait takes the first event off the queue, so it is delivered here the same way PumpEvents
// does it; PumpEvents then drains the rest. Its result can be dropped because closeRequested_
// keeps the answer for the next call.
void WindowModule::WaitForEvents(int ms) {
  SDL_Event e;
  if (!SDL_WaitEventTimeout(&e, ms)) return;
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i].fn(e);
  Translate(e);
  PumpEvents();
}

void WindowModule::QueueKeyDown(Key k) {
  held_[static_cast<int>(k)] = true;
  engine_.GetInput().QueueKeyDown(k);
}

void WindowModule::QueueKeyUp(Key k) {
  held_[static_cast<int>(k)] = false;
  engine_.GetInput().QueueKeyUp(k);
}

// Lets go either the pad's keys or all the others, so losing one device does not release what is
// held on another kind. QueueKeyUp clears the held mark, so a second call sends no second release.
void WindowModule::ReleaseHeldKeys(bool padKeys) {
  for (int i = 0; i < static_cast<int>(Key::COUNT); ++i) {
    const Key k = static_cast<Key>(i);
    if (held_[i] && IsPadKey(k) == padKeys) QueueKeyUp(k);
  }
}

void WindowModule::SetIcon() {
  constexpr int ICON_SIZE = 64;
  std::vector<uint8_t> pixels = DrawGameIcon(ICON_SIZE);
  // The surface borrows the pixel memory instead of copying it, so `pixels` must outlive it. A row
  // is 64 * 4 = 256 bytes.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), ICON_SIZE, ICON_SIZE, 32, ICON_SIZE * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

std::optional<ScreenRect> WindowModule::RestorableRect() const {
  // Without a real screen (offscreen runs) a position means nothing to a later window.
  if (!window_ || !onRealScreen_ || fullscreen_ || minimized_) return std::nullopt;
  // SDL is asked as well because being maximised is not kept in a flag here: that event only
  // clears minimized_.
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return std::nullopt;
  ScreenRect r;
  SDL_GetWindowPosition(window_, &r.pos.x, &r.pos.y);
  SDL_GetWindowSize(window_, &r.size.x, &r.size.y);
  return r;
}

void WindowModule::SwapBuffers() {
  if (!window_) return;
  SDL_GL_SwapWindow(window_);
#ifndef __EMSCRIPTEN__  // the browser paces the page's frames itself, and WebGL cannot wait
  // After frame 5 is swapped this waits for the fence set behind frame 4, then a new fence is set
  // behind frame 5. The first swap has no fence to wait for.
  if (lastFrameFence_) {
    // A second at most: a driver that never signals must not stop the game.
    glClientWaitSync(static_cast<GLsync>(lastFrameFence_), GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000);
    glDeleteSync(static_cast<GLsync>(lastFrameFence_));
  }
  lastFrameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

void WindowModule::Translate(const SDL_Event& e) {
  Input& in = engine_.GetInput();
  // The tracker has already handled the event when this runs, so its state follows the pointer
  // even during a replay; only the resulting input is dropped.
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
          // A finger, button or key held while focus goes is never released to us.
          queue(pointer_.Cancel());
          ReleaseHeldKeys(false);
          engine_.SendAppFocus(false);
          unfocused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine_.SendAppFocus(true);
          unfocused_ = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          // Hiding and minimising can both be reported for one change; the flag lets a single
          // pause through. Likewise the resume below is sent only after a pause, though exposed
          // events also come to a window that was visible all along.
          if (!minimized_) engine_.SendAppPause(true);
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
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
      // The system's auto-repeat is dropped, so a held key is one press.
      if (e.key.repeat) break;
      // Checked before the key table, which goes by place first: on an AZERTY keyboard the Q key
      // sits where QWERTY has A and would be taken for Key::A.
      if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
        // Quitting is the player's even while a replay drives the input.
        if (forwardInput)
          in.QueueKey(Key::Quit);
        else
          closeRequested_ = true;
        break;
      }
      Key k;
      if (!KeyFromSdl(e.key.keysym, &k)) break;
      // Full screen toggles during a replay too; only the key event is withheld from the input.
      if (k == Key::F11) ToggleFullscreen();
      if (forwardInput) QueueKeyDown(k);
      break;
    }
    case SDL_KEYUP: {
      Key k;
      if (KeyFromSdl(e.key.keysym, &k) && forwardInput) QueueKeyUp(k);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_.push_back(pad);
        Log("gamepad connected: %s", EscapeForLog(SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?").c_str());
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (size_t i = 0; i < pads_.size(); ++i) {
        auto* pad = static_cast<SDL_GameController*>(pads_[i]);
        // On removal `which` is the joystick's instance id, whereas on arrival it is a device
        // index, so the pad is found by comparing instance ids.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which) continue;
        SDL_GameControllerClose(pad);
        pads_.erase(pads_.begin() + static_cast<long>(i));
        Log("gamepad disconnected");
        // A stick or a button held as the pad goes is let go now.
        if (stick_ != glm::vec2(0) && forwardInput) in.QueueStick(stick_ = glm::vec2(0));
        ReleaseHeldKeys(true);
        break;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Key k;
      if (!PadButtonFromSdl(e.cbutton.button, &k) || !forwardInput) break;
      if (e.type == SDL_CONTROLLERBUTTONDOWN)
        QueueKeyDown(k);
      else
        QueueKeyUp(k);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // Only the right stick is used; the left stick and the triggers are ignored.
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_RIGHTX && e.caxis.axis != SDL_CONTROLLER_AXIS_RIGHTY) break;
      // SDL's axis runs from -32768 to 32767, so the lowest value divides to slightly below -1 and
      // is clamped.
      const float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
      glm::vec2 next = stick_;
      // SDL's y grows downwards; ours up.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) next.x = v; else next.y = -v;
      // Snaps to the nearest 1/64: a push of 0.3 is 19.2 steps, which rounds to 19 and gives
      // 0.296875. Small jitter lands on the same step and compares equal below.
      next = glm::round(next / STICK_STEP) * STICK_STEP;
      if (next != stick_ && forwardInput) in.QueueStick(next);
      // Kept up to date during a replay as well, so later changes are measured from where the
      // stick really is.
      stick_ = next;
      break;
    }
    default:
      break;
  }
}

void WindowModule::HoldTime() { engine_.timeHeld = (minimized_ || unfocused_) && forwardInput; }

}  // namespace fb
