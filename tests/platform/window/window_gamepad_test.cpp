// Gamepads through the window: one plugged in while the game runs is opened, its buttons
// become the engine's Pad keys and its right stick the engine's stick, and unplugging it
// leaves no stick or button held. A virtual gamepad of SDL's stands in for the device.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/render/gl_surface.h"
#include "platform/window/window_module.h"

namespace fb {
namespace {

TEST(WindowGamepad, APadPluggedInPlaysAndUnpluggedLetsGo) {
  std::string err;
  if (!GlSurface::Create(16, 16, &err)) GTEST_SKIP() << "no OpenGL 3.3 context available (" << err << ")";
  // The hidden window never has the focus, without which SDL drops a pad's events.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  Engine engine;
  WindowModule& window = WindowModule::Install(engine);
  WindowSettings ws;
  ws.width = 64;
  ws.height = 64;
  ws.hidden = true;
  ASSERT_TRUE(window.Open(ws, &err)) << err;
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game-controller support";
  Input& in = engine.GetInput();
  auto frame = [&] {
    window.PumpEvents();
    engine.Tick(0.01f);
  };

  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  frame();  // plugged in: the window opens it
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr) << SDL_GetError();

  struct Step {
    const char* what;
    int button, pressed;  // -1: no button
    int axis, value;      // -1: no axis
    Key key;
    bool down, held;
    glm::vec2 stick;
  } steps[] = {
      {"A pressed", SDL_CONTROLLER_BUTTON_A, 1, -1, 0, Key::PadA, true, true, {0, 0}},
      {"A held", -1, 0, -1, 0, Key::PadA, false, true, {0, 0}},
      {"A released", SDL_CONTROLLER_BUTTON_A, 0, -1, 0, Key::PadA, false, false, {0, 0}},
      {"D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, -1, 0, Key::PadLeft, true, true, {0, 0}},
      {"stick right", -1, 0, SDL_CONTROLLER_AXIS_RIGHTX, 32767, Key::PadLeft, false, true, {1, 0}},
      // SDL's y grows downwards; the game's up.
      {"stick down too", -1, 0, SDL_CONTROLLER_AXIS_RIGHTY, 32767, Key::PadLeft, false, true, {1, -1}},
      {"left stick ignored", -1, 0, SDL_CONTROLLER_AXIS_LEFTX, -32768, Key::PadLeft, false, true, {1, -1}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.button >= 0) SDL_JoystickSetVirtualButton(pad, s.button, static_cast<Uint8>(s.pressed));
    if (s.axis >= 0) SDL_JoystickSetVirtualAxis(pad, s.axis, static_cast<Sint16>(s.value));
    frame();
    EXPECT_EQ(in.GetKeyDown(s.key), s.down);
    EXPECT_EQ(in.GetKey(s.key), s.held);
    EXPECT_EQ(in.StickPosition(), s.stick);
  }

  SDL_JoystickClose(pad);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  frame();
  EXPECT_EQ(in.StickPosition(), glm::vec2(0)) << "a stick held as the pad goes is let go";
  EXPECT_FALSE(in.GetKey(Key::PadLeft)) << "so is a button";
  window.Close();
}

}  // namespace
}  // namespace fb
