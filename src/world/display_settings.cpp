/*
 * Installs the renderer, then applies the stored display settings to it.
 */
#include "world/display_settings.h"

#include "world/anti_aliasing_setting.h"
#include "world/render_scale_setting.h"
#include "world/vsync_setting.h"
#include "platform/render/render_module.h"

namespace fb {

void InstallDisplay(Engine& engine) {
  // Comes first, since ApplyStoredAntiAliasing does nothing when it finds no render module.
  RenderModule::Install(engine);
  ApplyStoredRenderScale(engine);
  ApplyStoredAntiAliasing(engine);
  ApplyStoredVsync(engine);
}

}  // namespace fb
