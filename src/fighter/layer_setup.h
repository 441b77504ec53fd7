#pragma once
// Which of the game's layers meet in the physics world, in one table.
#include "platform/physics/layer_matrix.h"

namespace fb {

// Weapons meet the other side's bones and weapon, walls and snowballs; bones meet the other
// side's weapon and the floor and walls (for ragdolls); root bodies meet the floor, walls,
// each other and sliceables; dead bodies and cut pieces meet only the floor and walls.
LayerMatrix MakeGameLayerMatrix();

}  // namespace fb
