/*
 * Reads and writes the edge-smoothing choice in the settings store, and passes it to the renderer.
 */
#include "world/anti_aliasing_setting.h"

#include "platform/core/engine.h"
#include "platform/render/render_module.h"
#include "platform/store/settings_store.h"

namespace fb {

bool StoredAntiAliasing(Engine& engine) { return engine.Settings().GetInt(ANTI_ALIASING_PREF_KEY, 1) != 0; }

void ApplyStoredAntiAliasing(Engine& engine) {
  if (auto* render = engine.GetModule<RenderModule>()) render->SetAntiAliasing(StoredAntiAliasing(engine));
}

void ChooseAntiAliasing(Engine& engine, bool on) {
  engine.Settings().SetInt(ANTI_ALIASING_PREF_KEY, on ? 1 : 0);
  // Reads back the value just stored, so the write must come first.
  ApplyStoredAntiAliasing(engine);
}

}  // namespace fb
