// Counts heap allocations in a fight's frames between moves: braking, stamina recovery, the
// stamina bar, the player's held swipe turning the arrow and the enemies' decision clock
// allocate nothing, and a whole slash, with its colliders switched on and off in turn and its
// body switching between kinematic and dynamic, allocates only the two blocks of starting its
// routine (the coroutine frame and the scheduler's state for it).
#include <gtest/gtest.h>

#include "fighter/stickman_arena.h"
#include "support/allocation_counter.h"

namespace fb {
namespace {

using S = StickmanGeneralController;
constexpr float kStep = 0.01f;

int AllocationsOver(test::StickmanArena& a, int frames) {
  return test::AllocationsDuring([&] {
    for (int i = 0; i < frames; ++i) a.engine.Tick(kStep);
  });
}

TEST(FighterFrame, BrakingStaminaDecisionsAndAHeldSwipeAllocateNothing) {
  test::StickmanArena a(kStep);
  S* player = a.Player();
  S* enemy = a.Enemy(EnemyKind::Duelist, {0, 0.6f, 9});
  a.engine.Tick(kStep);
  a.engine.Tick(kStep);
  player->PlaceSword({-1, player->SwordPosition().y});
  player->NewComboMoveAdded(WeaponMove(glm::vec2(1, 0)));
  a.RunUntil([&] { return !player->IsSlashing() && !enemy->IsSlashing() && !enemy->IsPrepping(); }, 3.0f, kStep);
  ASSERT_TRUE(player->AntiInertiaInProgress());
  player->SetStamina(50);  // recovering
  // The enemy's next decision is a while away; its clock still runs every frame.
  enemy->ScheduleNextDecision(5.0f);
  EXPECT_EQ(AllocationsOver(a, 60), 0) << "braking, stamina, the decision clock";
  // A second slash (the first one built the physics records its colliders come back to).
  player->SetStamina(100);
  const int slash = test::AllocationsDuring([&] {
    player->NewComboMoveAdded(WeaponMove(glm::vec2(-1, 0)));
    a.RunUntil([&] { return !player->IsSlashing(); }, 3.0f, kStep);
  });
  EXPECT_LE(slash, 2) << "a slash beyond starting its routine";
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
    player->SetStamina(0);
    a.engine.GetInput().QueuePointerUp({420, 560});
    a.engine.Tick(kStep);
    EXPECT_FALSE(player->arrow->ActiveSelf());
  }
}

}  // namespace
}  // namespace fb
