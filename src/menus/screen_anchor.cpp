/*
 * Projects the target through the camera each late update and moves this entity's rect there.
 */
#include "menus/screen_anchor.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace fb {

void ScreenAnchor::LateUpdate() {
  auto* rt = GetEntity().GetComponent<RectTransform>();
  if (!target || !camera || !canvas || !rt) return;
  const float scale = canvas->ScaleFor(GetEngine().screenSize);
  if (scale <= 0) return;
  const glm::vec3 p = camera->WorldToScreenPoint(target->GetTransform().Position());
  rt->anchorMin = rt->anchorMax = {0, 0};
  // Screen pixels become reference pixels: at scale 2, (300, 100) gives (150, 50) before the
  // offset.
  rt->anchoredPosition = glm::vec2(p) / scale + offset;
}

}  // namespace fb
