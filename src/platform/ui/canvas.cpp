/*
 * Computes a canvas's scale factor from the screen size, tells whether it is nested under another
 * canvas, and registers it with the UiModule while enabled.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/ui/ui_module.h"

namespace fb {

float Canvas::ScaleFor(glm::ivec2 screenSize) const {
  FB_ASSERT(referenceResolution.x > 0 && referenceResolution.y > 0, "a canvas needs a positive reference resolution");
  // An empty screen would otherwise give a scale of 0, or log2 of 0 in the blended mode.
  if (screenSize.x <= 0 || screenSize.y <= 0) return 1;
  const float sx = screenSize.x / referenceResolution.x;
  const float sy = screenSize.y / referenceResolution.y;
  switch (scaleMode) {
    case CanvasScaleMode::Expand:
      return std::min(sx, sy);
    case CanvasScaleMode::MatchWidthOrHeight: {
      const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // Averaging logarithms makes halving and doubling cancel out: ratios 0.5 and 2 with m at 0.5
      // give 1, where a plain average would give 1.25.
      return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
    }
    case CanvasScaleMode::ConstantPixelSize:
      return 1;
  }
  return 1;
}

bool Canvas::IsRoot() const {
  // Starts at the parent, so the canvas does not count itself.
  for (const Entity* e = GetEntity().Parent(); e; e = e->Parent())
    if (e->GetComponent<Canvas>()) return false;
  return true;
}

// Canvases made before the module exists are not drawn; the module is installed at start-up.
void Canvas::OnEnable() {
  if (auto* ui = GetEngine().GetModule<UiModule>()) ui->Register(this);
}

void Canvas::OnDisable() {
  if (auto* ui = GetEngine().GetModule<UiModule>()) ui->Unregister(this);
}

}  // namespace fb
