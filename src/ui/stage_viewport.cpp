#include "ui/stage_viewport.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_module.h"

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
}

}  // namespace fb
