#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context, reachable by other
// platform modules through engine.GetModule<WindowModule>(). The module owns the window and
// the context; the windowed run loop opens it, pumps its events once per frame and swaps
// after the whole frame (rendering and the GUI pass) is done. Every SDL event is offered to
// the listeners first (the debug GUI wants them raw), then translated into the engine's
// input and app events; gamepads are opened as they are plugged in (and closed as they go),
// their buttons becoming the engine's Pad keys and the right stick its stick. Sizes: the window's in logical points, the drawable's in pixels
// (larger on HiDPI screens); engine.screenSize follows the drawable.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_module.h"
#include "platform/window/window_placement.h"
#include "platform/window/pointer_tracker.h"

struct SDL_Window;
union SDL_Event;

namespace fb {

class Engine;

struct WindowSettings {
  std::string title = "Frostblade";
  int width = 540, height = 1170;  // logical points
  // False: width and height are not asked for; the window takes the remembered rectangle or
  // the phone shape fitted to the screen (see window_placement.h).
  bool sizeGiven = true;
  std::optional<ScreenRect> remembered;
  bool fullscreen = false;
  bool hidden = false;
};

class WindowModule : public EngineModule {
 public:
  using EventListener = std::function<void(const SDL_Event&)>;

  explicit WindowModule(Engine& engine);
  ~WindowModule() override;

  // The engine's window module, added on first call (the window is not opened).
  static WindowModule& Install(Engine& engine);

  // Creates the window and the context and makes it current; false with a reason.
  bool Open(const WindowSettings& settings, std::string* error);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  SDL_Window* Window() const { return window_; }
  void* GlContext() const { return context_; }  // an SDL_GLContext
  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;

  // Called with every SDL event before the window translates it; returns an id for removal.
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);

  void SetFullscreen(bool on);
  bool IsFullscreen() const { return fullscreen_; }
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }

  // While false, pointer and key events reach the listeners but not the engine's input
  // (a replay is running).
  bool forwardInput = true;

  // The window's rectangle to open at next time, if it is worth keeping (not in full screen,
  // minimised or maximised).
  std::optional<ScreenRect> RestorableRect() const;

  // False while the window is minimised or hidden: nothing drawn would be seen.
  bool Visible() const { return window_ && !minimized_; }

  // Reads every pending SDL event; returns false once the window was asked to close.
  bool PumpEvents();
  // Sleeps until an event arrives or `ms` milliseconds pass (for a window no one sees).
  void WaitForEvents(int ms);
  // Shows the frame, then waits until the driver has finished the frame before it, so that at
  // most one frame is queued behind the one being drawn (a software renderer that is never
  // throttled by a display would otherwise queue frame after frame, each holding its memory).
  void SwapBuffers();

 private:
  void Translate(const SDL_Event& e);
  void UpdateScreenSize();
  void SetIcon();
  // Key presses and releases go through these, which remember what is held, so that a key
  // whose release will never reach us (focus lost, the pad unplugged) is let go.
  void QueueKeyDown(Key k);
  void QueueKeyUp(Key k);
  void ReleaseHeldKeys(bool padKeys);
  Engine& engine_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  void* lastFrameFence_ = nullptr;  // a GLsync set after the last swap
  bool fullscreen_ = false;
  bool closeRequested_ = false;
  bool minimized_ = false;
  bool unfocused_ = false;
  // Stands the game's time still while the window is hidden or has lost the focus (not while
  // a replay drives the game: it must take the time its recording took).
  void HoldTime();
  bool onRealScreen_ = false;
  PointerTracker pointer_;
  std::vector<void*> pads_;  // SDL_GameController*, opened as they are plugged in
  glm::vec2 stick_{0};
  bool held_[static_cast<int>(Key::COUNT)] = {};
  struct Listener {
    int id;
    EventListener fn;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace fb
