#pragma once
// The player's choice of render scale, a setting of this game's own beside the stored
// progress: "FB_RenderScale", a float, 0 (the default) for automatic, otherwise the share of
// the screen's size the 3D scene is drawn at. The settings menu cycles through the choices.
namespace fb {

class Engine;

inline constexpr const char* RENDER_SCALE_PREF_KEY = "FB_RenderScale";

// The stored choice (0 when none is stored or it is out of range).
float StoredRenderScale(Engine& engine);
// Gives the renderer the stored choice (at launch).
void ApplyStoredRenderScale(Engine& engine);
// The choice after `current` in the settings menu's cycle: automatic, full, three quarters,
// half, automatic again.
float NextRenderScale(float current);
// How the settings menu shows a choice: "AUTO" or a percentage.
const char* RenderScaleCaption(float choice);
// Stores the choice and gives it to the renderer at once.
void ChooseRenderScale(Engine& engine, float choice);

}  // namespace fb
