#pragma once
// The renderer, installed with the player's stored display settings: the render scale
// (world/render_scale_setting.h), the smoothing of edges (world/anti_aliasing_setting.h) and
// vsync (world/vsync_setting.h). The set-up calls it once per engine, before the scenes.
namespace fb {

class Engine;

void InstallDisplay(Engine& engine);

}  // namespace fb
