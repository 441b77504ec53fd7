#pragma once
// The player's choice of vertical sync, a setting of this game's own beside the stored
// progress: "FB_VSync", an int, 1 (the default) to wait for the display's refresh, 0 to let the
// game pace itself to its frame rate. The window's run loop follows Engine::vsync; the settings
// menu flips it.
namespace fb {

class Engine;

inline constexpr const char* VSYNC_PREF_KEY = "FB_VSync";

// The stored choice (on when none is stored).
bool StoredVsync(Engine& engine);
// Gives the run loop the stored choice (at launch).
void ApplyStoredVsync(Engine& engine);
// Stores the choice and gives it to the run loop at once.
void ChooseVsync(Engine& engine, bool on);

}  // namespace fb
