/*
 * Builds the table of which physics layers meet and installs the physics world with it. Each row
 * names one layer and, as a bit mask, the layers it meets.
 */
#include "fighter/layer_setup.h"

#include <initializer_list>

#include "fighter/stickman_general_controller.h"
#include "platform/physics/physics_world.h"

namespace fb {

namespace {
// Layer numbers must be 0 to 31 to fit the mask; layers 0 and 3 give binary 1001.
uint32_t Bits(std::initializer_list<int> layers) {
  uint32_t m = 0;
  for (int l : layers) m |= 1u << l;
  return m;
}
}  // namespace

// Two listed layers that meet name each other in both rows, so a change to one row needs its
// mirror in the other. Weapons do not list the player's layer; they meet the opposing side's
// ragdoll bones instead. The dead layer lists only the default one, so weapons and living fighters
// are not among what it meets.
LayerMatrix MakeGameLayerMatrix() {
  using S = StickmanGeneralController;
  struct Row {
    int layer;
    uint32_t meets;
  };
  // The floor and walls sit on the default layer.
  const Row rows[] = {
      {S::LAYER_ENEMY_RAGDOLL, Bits({S::LAYER_DEFAULT, S::LAYER_ENEMY_RAGDOLL, S::LAYER_ENEMY_SLICEABLE, S::LAYER_PLAYER})},
      {S::LAYER_ENEMY_SLICEABLE, Bits({S::LAYER_DEFAULT, S::LAYER_ENEMY_RAGDOLL, S::LAYER_ENEMY_SLICEABLE, S::LAYER_PLAYER,
                                       S::LAYER_WEAPON_PLAYER, S::LAYER_WEAPON_ENEMY})},
      {S::LAYER_PLAYER, Bits({S::LAYER_DEFAULT, S::LAYER_ENEMY_RAGDOLL, S::LAYER_ENEMY_SLICEABLE, S::LAYER_PLAYER,
                              LAYER_CAMERA_TRIGGER})},
      {S::LAYER_WEAPON_PLAYER, Bits({S::LAYER_DEFAULT, S::LAYER_ENEMY_SLICEABLE, S::LAYER_WEAPON_ENEMY, S::LAYER_ENEMY_RAGDOLL_BONE})},
      {S::LAYER_WEAPON_ENEMY, Bits({S::LAYER_DEFAULT, S::LAYER_ENEMY_SLICEABLE, S::LAYER_WEAPON_PLAYER, S::LAYER_PLAYER_RAGDOLL_BONE})},
      {S::LAYER_DEAD, Bits({S::LAYER_DEFAULT})},
      {S::LAYER_PLAYER_RAGDOLL_BONE, Bits({S::LAYER_DEFAULT, S::LAYER_WEAPON_ENEMY})},
      {S::LAYER_ENEMY_RAGDOLL_BONE, Bits({S::LAYER_DEFAULT, S::LAYER_WEAPON_PLAYER})},
      {LAYER_CAMERA_TRIGGER, Bits({S::LAYER_PLAYER})},
  };
  LayerMatrix m;
  for (const Row& r : rows) m.SetOnly(r.layer, r.meets);
  return m;
}

void InstallGamePhysics(Engine& engine) { PhysicsWorld::Install(engine, MakeGameLayerMatrix()); }

}  // namespace fb
