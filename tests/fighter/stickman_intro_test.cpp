// The intro sword play on real stickmen: the side-to-side legs and their ease, the random
// legs, the end of the play when the round starts, and the show figure that resumes it.
#include <gtest/gtest.h>

#include "fighter/stickman_animator.h"
#include "fighter/stickman_arena.h"

namespace fb {
namespace {

using S = StickmanGeneralController;
using Arena = test::StickmanArena;
constexpr float kStep = 0.01f;

TEST(IntroPlay, SideToSideLegs) {
  struct Case {
    IntroModeType mode;
    float y;
  } cases[] = {{IntroModeType::FromSideToSideThroughTop, 1}, {IntroModeType::FromSideToSideThroughBottom, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Arena a(kStep);
    a.session->CurrentGameState = GameState::Menu;
    S* p = a.Player();
    p->IntroMode = c.mode;
    a.engine.Tick(kStep);  // set-up starts the play at (1, y) and takes its first step
    // Seconds into the play and where the sword stands: 12.5 % of the way at a quarter of a
    // leg, the middle at half, 87.5 % at three quarters, then back again.
    struct Point {
      float t, x;
    } points[] = {{0.625f, 0.75f}, {1.25f, 0.0f}, {1.875f, -0.75f}, {2.5f, -1.0f}, {3.75f, 0.0f}, {5.0f, 1.0f}};
    float t = kStep;
    for (const Point& pt : points) {
      while (t < pt.t - 1e-4f) {
        a.engine.Tick(kStep);
        t += kStep;
      }
      EXPECT_NEAR(p->SwordPosition().x, pt.x, 0.03f) << "at " << pt.t << " s";
      EXPECT_FLOAT_EQ(p->SwordPosition().y, c.y);
      EXPECT_FLOAT_EQ(p->GetAnimator()->GetFloat(S::ANIMATOR_X_KEY), p->SwordPosition().x);
    }
  }
}

TEST(IntroPlay, RandomLegsStayInTheSquareAndStartAtTheCentre) {
  Arena a(kStep);
  a.session->CurrentGameState = GameState::Intro;
  S* p = a.Player();
  ASSERT_EQ(p->IntroMode, IntroModeType::Random);
  a.engine.Tick(kStep);
  EXPECT_LT(glm::length(p->SwordPosition()), 0.2f) << "the first leg starts at the centre";
  glm::vec2 lo(0), hi(0);
  for (int i = 0; i < 1000; ++i) {
    a.engine.Tick(kStep);
    lo = glm::min(lo, p->SwordPosition());
    hi = glm::max(hi, p->SwordPosition());
  }
  EXPECT_GE(lo.x, -1.0f);
  EXPECT_GE(lo.y, -1.0f);
  EXPECT_LE(hi.x, 1.0f);
  EXPECT_LE(hi.y, 1.0f);
  EXPECT_GT(hi.x - lo.x, 0.8f) << "the sword roams the plane";
}

TEST(IntroPlay, TheRoundStartingEndsThePlayWhereTheSwordIs) {
  Arena a(kStep);
  a.session->CurrentGameState = GameState::Intro;
  S* p = a.Player();
  p->IntroMode = IntroModeType::FromSideToSideThroughTop;
  S* enemy = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, 5});
  a.Run(1.0f, kStep);
  const float enemyTimer = enemy->EnemyDecisionTimer();
  ASSERT_GT(enemyTimer, 0.0f);
  a.session->CurrentGameState = GameState::Active;
  a.engine.Tick(kStep);
  const float x = p->SwordPosition().x;
  // The enemy's clock was set to zero, so it decides (and pays) in its next frame and draws
  // a fresh interval.
  a.engine.Tick(kStep);
  EXPECT_FLOAT_EQ(enemy->Stamina(), enemy->maxStamina - enemy->staminaConsumptionPerSlash);
  EXPECT_GT(enemy->EnemyDecisionTimer(), 1.0f);
  a.Run(1.0f, kStep);
  EXPECT_EQ(p->SwordPosition().x, x) << "the sword stays where the leg left it";
  EXPECT_GT(x, -0.9f);
  EXPECT_LT(x, 0.9f);
}

TEST(IntroPlay, TheShowFigurePlaysAgainWhenShownAgain) {
  Arena a(kStep);
  a.session->CurrentGameState = GameState::Menu;
  S* show = a.engine.Instantiate(ShowFigureTemplate(), {0, 0.6f, 0})->GetComponent<S>();
  show->IntroMode = IntroModeType::FromSideToSideThroughBottom;
  a.Run(0.5f, kStep);
  show->GetEntity().SetActive(false);
  a.Run(0.5f, kStep);
  show->GetEntity().SetActive(true);
  EXPECT_NEAR(show->SwordPosition().x, 1.0f, 0.01f) << "a new play starts from its mode's start";
  EXPECT_FLOAT_EQ(show->SwordPosition().y, -1.0f);
  a.Run(1.25f, kStep);
  EXPECT_NEAR(show->SwordPosition().x, 0.0f, 0.05f);
}

}  // namespace
}  // namespace fb
