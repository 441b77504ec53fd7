#pragma once
// The one Dear ImGui context of an engine, shared by the retained UI and the debug GUI: one
// ImGui frame per engine frame. With a window it drives ImGui's SDL and OpenGL 3 backends and
// draws over the 3D scene; headless it builds the font atlas and runs frames without drawing,
// so layout and scripted clicks behave the same. The debug GUI reads the mouse from the
// engine's primary pointer (not from the window), so recorded and scripted input reaches it.
// ImGui keeps its current context in one process-wide pointer, so frames of engines on
// different threads are serialised by a lock held from BeginFrame to EndFrame.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/ui_rect.h"

struct ImDrawList;

namespace fb {

class Engine;
class FontCache;
class Texture;

class GuiHost {
 public:
  explicit GuiHost(Engine& engine);
  ~GuiHost();
  GuiHost(const GuiHost&) = delete;
  GuiHost& operator=(const GuiHost&) = delete;

  // NewFrame (feeding size, time and the pointer); the lock is held until EndFrame.
  void BeginFrame();
  // Render, and draw through OpenGL when there is a window.
  void EndFrame();
  bool InFrame() const { return inFrame_; }
  // The host whose frame is open on this thread, or null.
  static GuiHost* Current();

  Engine& GetEngine() const { return engine_; }
  FontCache& Fonts();
  // Where the retained UI draws (under every debug window).
  ImDrawList* BackgroundDrawList();
  // True when the frames reach the screen: a GL context was current when a frame began
  // (the game window's, or an offscreen surface's).
  bool Drawing() const;
  // Drawing, or about to be at the next frame (a GL context is current).
  bool WillDraw() const;
  // Draw calls that the last frame's UI and debug windows cost the GL (0 when not drawing).
  int LastDrawCalls() const { return lastDrawCalls_; }
  // The GL name of a renderer texture, uploaded on first use and after its pixels change;
  // 0 when not drawing. Only inside the frame.
  uint32_t TextureName(const std::shared_ptr<Texture>& texture);

  // The debug GUI's spacing, screen pixels: inside a button around its text, and between the
  // widgets of an area. Layouts that keep clear of a debug area reckon with them.
  static constexpr float DEBUG_PADDING_X = 10, DEBUG_PADDING_Y = 4, DEBUG_ITEM_SPACING = 4;

  // Debug-GUI state, kept per host.
  struct DebugState {
    float fontSize = 24;
    int openAreas = 0;
    int areaCounter = 0;
    bool fontPushed = false;
    // The buttons drawn in the last frame, pixels from the top-left (min: top-left corner);
    // tests compare them with the layouts that keep clear of them.
    std::vector<UiRect> buttons;
    // Every widget of the last frame, buttons and labels (same units).
    std::vector<UiRect> widgets;
  } debug;

 private:
  struct Impl;
  void StartBackends();
  void ReleaseDeadTextures();
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  bool inFrame_ = false;
  int lastDrawCalls_ = 0;
};

}  // namespace fb
