/*
 * Keeps the renderer listed for drawing while enabled; disabling looks the module up without
 * creating one.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/render_module.h"

namespace fb {

void SpriteRenderer::OnEnable() { RenderModule::Install(GetEngine()).Register(this); }

void SpriteRenderer::OnDisable() {
  if (auto* rm = GetEngine().GetModule<RenderModule>()) rm->Unregister(this);
}

}  // namespace fb
