#pragma once
// "showcase": a test scene with one of everything the presentation layer draws — every
// primitive, a shared and an instanced material, a sprite, particle bursts, a second camera's
// overlay, a world-space bar and a screen canvas with a button, a slider and text. Start it with
// `frostblade --scene showcase`.
namespace fb {

class Engine;

void BuildShowcaseScene(Engine& engine);

}  // namespace fb
