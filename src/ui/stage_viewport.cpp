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
  const glm::vec2 size = r.Size();
  camera->viewportRect = {r.min.x / screen.x, r.min.y / screen.y, size.x / screen.x, size.y / screen.y};
}

}  // namespace fb
