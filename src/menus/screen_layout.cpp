/*
 * Works out the frame a screen is laid out in and passes it to the builder's step, on enable and
 * on each late update. Both go through ApplyNow, which does nothing until a step, a canvas and a
 * window with a positive size are there.
 */
#include "menus/screen_layout.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "session/game_session.h"
#include "menus/debug_panel_gui_controller.h"

namespace fb {

namespace {
const Canvas* RootCanvas(const Entity& e) {
  const Canvas* found = nullptr;
  // The walk goes on to the top, so the outermost canvas wins over a nested one.
  for (const Entity* x = &e; x; x = x->Parent())
    if (const auto* c = x->GetComponent<Canvas>()) found = c;
  return found;
}
}  // namespace

layout::LayoutFrame ScreenLayout::FrameFor(const Canvas& canvas, glm::ivec2 screenPixels, float textScale) {
  layout::LayoutFrame f;
  const float s = canvas.ScaleFor(screenPixels);
  f.pixelsPerUnit = s;
  f.size = glm::vec2(screenPixels) / s;
  f.textScale = textScale;
  // The debug panel, with a few pixels to spare, from the top-left corner to y up.
  const UiRect px = GUIController::PanelFootprint(screenPixels);
  constexpr float SPARE = 8;
  // The footprint counts y down, the frame up: with height 1170, s = 1 and px.max (100, 50), the
  // keep-out runs from (0, 1112) to (108, 1170).
  f.keepOut = {{0, f.size.y - (px.max.y + SPARE) / s}, {(px.max.x + SPARE) / s, f.size.y}};
  return f;
}

void ScreenLayout::OnEnable() {
  // Looked up once a showing: the layout runs every frame.
  if (!session_) session_ = FindGameSession(GetEngine());
  textScaleTaken_ = false;
  ApplyNow();
}

void ScreenLayout::LateUpdate() { ApplyNow(); }

void ScreenLayout::ApplyNow() {
  if (!apply) return;
  const Canvas* canvas = RootCanvas(GetEntity());
  const glm::ivec2 screen = GetEngine().screenSize;
  if (!canvas || screen.x <= 0 || screen.y <= 0) return;
  // With the hold on, only the first layout after OnEnable reads the option.
  if (session_ && !(holdTextScaleWhileShown && textScaleTaken_))
    textScale = static_cast<float>(session_->TextSizePercent()) / 100.0f;
  textScaleTaken_ = true;
  apply(FrameFor(*canvas, screen, textScale));
}

}  // namespace fb
