// What the window makes of the desktop's events: the swipe letters read by their place on the
// keyboard whatever the layout, and the game's time standing still while the window is out of
// focus or hidden. Events are pushed into SDL's queue as the desktop would send them.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/render/gl_surface.h"
#include "platform/window/window_module.h"

namespace fb {
namespace {

struct OpenWindow {
  Engine engine;
  WindowModule* window = nullptr;
  std::string err;
  bool Open() {
    if (!GlSurface::Create(16, 16, &err)) return false;
    window = &WindowModule::Install(engine);
    WindowSettings ws;
    ws.width = 64;
    ws.height = 64;
    ws.hidden = true;
    return window->Open(ws, &err);
  }
  void Push(SDL_Event e) {
    e.window.windowID = SDL_GetWindowID(window->Window());
    SDL_PushEvent(&e);
  }
  void WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    Push(e);
  }
  void Frame(float dt = 0.01f) {
    window->PumpEvents();
    engine.Tick(dt);
  }
};

TEST(WindowEvents, TheSwipeLettersAreReadByTheirPlaceOnTheKeyboard) {
  OpenWindow w;
  if (!w.Open()) GTEST_SKIP() << "no window (" << w.err << ")";
  const struct {
    const char* what;
    SDL_Scancode place;
    SDL_Keycode letter;
    bool isW;
  } cases[] = {
      {"QWERTY W", SDL_SCANCODE_W, SDLK_w, true},
      {"AZERTY: Z where W is", SDL_SCANCODE_W, SDLK_z, true},
      {"AZERTY: W where Z is", SDL_SCANCODE_Z, SDLK_w, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = c.place;
    e.key.keysym.sym = c.letter;
    w.Push(e);
    w.Frame();
    EXPECT_EQ(w.engine.GetInput().GetKey(Key::W), c.isW);
    e.type = SDL_KEYUP;
    w.Push(e);
    w.Frame();
    EXPECT_FALSE(w.engine.GetInput().GetKey(Key::W));
  }
}

TEST(WindowEvents, TimeStandsStillWhileTheWindowIsOutOfFocusOrHidden) {
  OpenWindow w;
  if (!w.Open()) GTEST_SKIP() << "no window (" << w.err << ")";
  const Time& t = w.engine.GetTime();
  const struct {
    const char* what;
    SDL_WindowEventID event;
    bool runs;
  } steps[] = {
      {"opened", SDL_WINDOWEVENT_NONE, true},
      {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, false},
      {"and hidden", SDL_WINDOWEVENT_HIDDEN, false},
      {"shown, still out of focus", SDL_WINDOWEVENT_SHOWN, false},
      {"focus back", SDL_WINDOWEVENT_FOCUS_GAINED, true},
      {"minimised", SDL_WINDOWEVENT_MINIMIZED, false},
      {"restored", SDL_WINDOWEVENT_RESTORED, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.event != SDL_WINDOWEVENT_NONE) w.WindowEvent(s.event);
    const double before = t.time, realBefore = t.unscaledTime;
    for (int i = 0; i < 5; ++i) w.Frame();
    EXPECT_NEAR(t.time - before, s.runs ? 0.05f : 0.0f, 1e-4f);
    EXPECT_NEAR(t.unscaledTime - realBefore, s.runs ? 0.05f : 0.0f, 1e-4f);
  }
  // A replay takes the time its recording took, focus or not.
  w.window->forwardInput = false;
  w.WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  const double before = t.time;
  w.Frame();
  EXPECT_NEAR(t.time - before, 0.01f, 1e-4f);
}

}  // namespace
}  // namespace fb
