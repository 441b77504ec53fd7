// The procedural pose of every character at every point of the move plane: the sword hand
// reaches the point, the blade stands in front of the fighter and clear of the ice.
#include <cmath>

#include <gtest/gtest.h>

#include "fighter/stickman_animator.h"
#include "fighter/stickman_arena.h"

namespace fb {
namespace {

using S = StickmanGeneralController;

TEST(StickmanPose, EveryCharacterReadsAsASwordsmanAcrossThePlane) {
  for (int model = 0; model < STICKMAN_MODEL_COUNT; ++model) {
    test::StickmanArena a(0.01f);
    S* p = a.Player({0, 0.6f, 0}, 0, model);
    a.engine.Tick(0.01f);
    StickmanAnimator* anim = p->GetAnimator();
    Entity* blade = nullptr;
    for (Entity* part : p->ChosenSword()->Children())
      if (part->Name() == "blade") blade = part;
    ASSERT_NE(blade, nullptr);
    const float bladeLength = blade->GetTransform().LocalScale().y;
    for (float y = -1; y <= 1.01f; y += 0.5f) {
      for (float x = -1; x <= 1.01f; x += 0.5f) {
        SCOPED_TRACE(testing::Message() << "model " << model << " at " << x << "," << y);
        anim->SetFloat(S::ANIMATOR_X_KEY, x);
        anim->SetFloat(S::ANIMATOR_Y_KEY, y);
        anim->ApplyPose();
        const Transform& root = p->GetTransform();
        const glm::vec3 hand = root.InverseTransformPoint(anim->swordHolder->GetTransform().Position());
        // Low across the body the arm runs out of length a little short of the point.
        EXPECT_LT(glm::distance(hand, StickmanAnimator::HandTarget(x, y)), 0.25f) << "the hand reaches the point";
        const glm::vec3 along = root.InverseTransformDirection(anim->swordHolder->GetTransform().Up());
        const glm::vec3 tip = hand + along * (bladeLength + 0.06f);
        EXPECT_GT(tip.z, hand.z) << "the blade points forward";
        EXPECT_GT(tip.y, 0.1f) << "the blade stays clear of the ice";
        // The edges of the plane swing the blade out to that side, up or down.
        if (std::abs(x) == 1 && y == 0) {
          EXPECT_GT(along.x * x, 0.5f);
        }
        if (x == 0 && y == 1) {
          EXPECT_GT(along.y, 0.7f);
        }
        if (x == 0 && y == -1) {
          EXPECT_LT(along.y, -0.2f);
        }
      }
    }
  }
}

}  // namespace
}  // namespace fb
