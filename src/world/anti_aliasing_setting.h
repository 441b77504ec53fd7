#pragma once
// The player's choice of smooth edges, a setting of this game's own beside the stored
// progress: "FB_AntiAliasing", 1 (the default) or 0. On, the renderer smooths the 3D scene's
// edges (multisampling where the driver offers it, else a filter over the finished picture);
// off, edges are drawn as they fall on the pixels, which costs nothing.
namespace fb {

class Engine;

inline constexpr const char* ANTI_ALIASING_PREF_KEY = "FB_AntiAliasing";

bool StoredAntiAliasing(Engine& engine);
// Gives the renderer the stored choice (at launch).
void ApplyStoredAntiAliasing(Engine& engine);
// Stores the choice and gives it to the renderer at once.
void ChooseAntiAliasing(Engine& engine, bool on);

}  // namespace fb
