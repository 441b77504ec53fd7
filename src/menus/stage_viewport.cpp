#include "menus/stage_viewport.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_module.h"
#include "menus/layout_rules.h"

namespace fb {

void StageViewport::LateUpdate() {
  if (!stage || !camera) return;
  UiModule* ui = GetEngine().GetModule<UiModule>();
  const glm::vec2 screen = GetEngine().screenSize;
  UiRect r;
  if (!ui || screen.x <= 0 || screen.y <= 0 || !ui->ScreenRect(*stage, &r)) return;
  // One pixel more on every side: the stage's edges can fall between pixels, and the camera and
  // the UI round them differently, which left a seam of the world showing. The frame around the
  // stage is drawn afterwards and covers the extra pixel.
  const glm::vec2 min = r.min - glm::vec2(1), size = r.Size() + glm::vec2(2);
  camera->viewportRect = {min.x / screen.x, min.y / screen.y, size.x / screen.x, size.y / screen.y};

  const Canvas* canvas = nullptr;
  for (const Entity* e = stage.Get(); e; e = e->Parent())
    if (const auto* c = e->GetComponent<Canvas>()) canvas = c;
  if (!canvas) return;
  const float k = ui->CanvasScale(*canvas);
  if (k <= 0) return;
  // In reference pixels of the canvas, clipped to the window.
  const glm::vec2 w = screen / k;
  const glm::vec2 lo = glm::clamp(r.min / k, glm::vec2(0), w), hi = glm::clamp(r.max / k, glm::vec2(0), w);
  const UiRect parts[4] = {{{0, hi.y}, w}, {{0, 0}, {w.x, lo.y}}, {{0, lo.y}, {lo.x, hi.y}}, {{hi.x, lo.y}, {w.x, hi.y}}};
  for (int i = 0; i < 4; ++i) layout::PlaceRect(masks[i].Get(), parts[i]);
}

}  // namespace fb
