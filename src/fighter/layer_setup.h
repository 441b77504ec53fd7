#pragma once
// Which of the game's layers meet in the physics world, in one table.
#include "platform/physics/layer_matrix.h"

namespace fb {

class Engine;

// The camera triggers' own layer. The rig only ever hears of the player's root body leaving a
// trigger (a dead player's root has no collider left, its bones are not the player's root), so
// the triggers meet that body alone; on the default layer every bone, weapon and cut piece
// would pair with them and be checked against them at every step.
inline constexpr int LAYER_CAMERA_TRIGGER = 14;

// Weapons meet the other side's bones and weapon, walls and snowballs; bones meet the other
// side's weapon and the floor and walls (for ragdolls); root bodies meet the floor, walls,
// each other and sliceables, and the player's root the camera triggers; dead bodies and cut
// pieces meet only the floor and walls.
LayerMatrix MakeGameLayerMatrix();

// The physics world, installed with that table.
void InstallGamePhysics(Engine& engine);

}  // namespace fb
