#pragma once
// Which layers meet in the physics world: a symmetric 32x32 table over the entity layers
// (0-31). The game fills one at start-up and hands it to PhysicsWorld::Install; by default
// every layer meets every other. Two colliders whose layers do not meet pass through each
// other and send no contact or trigger events.
#include <array>
#include <cstdint>

#include "platform/core/log.h"

namespace fb {

struct LayerMatrix {
  static constexpr int LAYER_COUNT = 32;

  LayerMatrix() { rows.fill(~0u); }

  void SetCollision(int a, int b, bool collide) {
    FB_ASSERT(a >= 0 && a < LAYER_COUNT && b >= 0 && b < LAYER_COUNT, "layer must lie in 0..31");
    if (collide) {
      rows[a] |= 1u << b;
      rows[b] |= 1u << a;
    } else {
      rows[a] &= ~(1u << b);
      rows[b] &= ~(1u << a);
    }
  }
  // Shorthand for a layer that meets only the listed ones (e.g. a dead body: floor and walls).
  void SetOnly(int a, uint32_t mask) {
    for (int b = 0; b < LAYER_COUNT; ++b) SetCollision(a, b, (mask >> b) & 1u);
  }
  bool Collides(int a, int b) const { return (rows[a] >> b) & 1u; }
  uint32_t Mask(int layer) const { return rows[layer]; }

  // Bit b of rows[a]: layers a and b meet. Kept symmetric by SetCollision.
  std::array<uint32_t, LAYER_COUNT> rows;
};

}  // namespace fb
