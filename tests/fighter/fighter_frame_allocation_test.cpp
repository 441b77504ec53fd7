// Counts heap allocations in a fight's frames between moves: braking, stamina recovery, the
// stamina bar, the player's held swipe turning the arrow and the enemies' decision clock
// allocate nothing. (A slash is not counted: switching its colliders on makes the physics
// build their records anew.) Replacing the global allocator covers every test in this
// program; it only counts while a window is open.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "fighter/stickman_arena.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC sees free() inside a replaced operator delete and takes it for a new/free mismatch;
// here new is malloc underneath, so the pair is correct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace fb {
namespace {

using S = StickmanGeneralController;
constexpr float kStep = 0.01f;

int AllocationsOver(test::StickmanArena& a, int frames) {
  allocations = 0;
  counting = true;
  for (int i = 0; i < frames; ++i) a.engine.Tick(kStep);
  counting = false;
  return allocations.load();
}

TEST(FighterFrame, BrakingStaminaDecisionsAndAHeldSwipeAllocateNothing) {
  test::StickmanArena a(kStep);
  S* player = a.Player();
  S* enemy = a.Enemy(EnemyKind::Duelist, {0, 0.6f, 9});
  a.engine.Tick(kStep);
  a.engine.Tick(kStep);
  player->X = -1;
  player->NewComboMoveAdded(WeaponMove(glm::vec2(1, 0)));
  a.RunUntil([&] { return !player->IsSlashing() && !enemy->IsSlashing() && !enemy->IsPrepping(); }, 3.0f, kStep);
  ASSERT_TRUE(player->AntiInertiaInProgress());
  player->stamina = 50;  // recovering
  // The enemy's next decision is a while away; its clock still runs every frame.
  enemy->enemyDecisionTimer = 5.0f;
  EXPECT_EQ(AllocationsOver(a, 60), 0) << "braking, stamina, the decision clock";
  // A held swipe turns the arrow every frame (shown once before, as in play).
  for (int round = 0; round < 2; ++round) {
    a.engine.GetInput().QueuePointerDown({270, 500});
    a.engine.Tick(kStep);
    a.engine.GetInput().QueuePointerMove({400, 560});
    a.engine.Tick(kStep);
    ASSERT_TRUE(player->arrow->ActiveSelf());
    if (round == 1) {
      EXPECT_EQ(AllocationsOver(a, 20), 0) << "a held swipe";
    }
    // Released with too little stamina to slash, so no move starts.
    player->stamina = 0;
    a.engine.GetInput().QueuePointerUp({420, 560});
    a.engine.Tick(kStep);
    EXPECT_FALSE(player->arrow->ActiveSelf());
  }
}

}  // namespace
}  // namespace fb
