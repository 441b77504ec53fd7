/*
 * Keeps the vertical sync choice in the settings store and copies it from there to the engine.
 */
#include "world/vsync_setting.h"

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"

namespace fb {

bool StoredVsync(Engine& engine) { return engine.Settings().GetInt(VSYNC_PREF_KEY, 1) != 0; }

void ApplyStoredVsync(Engine& engine) { engine.vsync = StoredVsync(engine); }

void ChooseVsync(Engine& engine, bool on) {
  engine.Settings().SetInt(VSYNC_PREF_KEY, on ? 1 : 0);
  // Reads the choice back from the store, so the write must come first.
  ApplyStoredVsync(engine);
}

}  // namespace fb
