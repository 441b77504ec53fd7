// The blade's wake: what it records while its edge moves, how it forgets, and what it draws.
#include <gtest/gtest.h>

#include "platform/core/entity.h"
#include "platform/render/render_stats.h"
#include "platform/render/trail_renderer.h"
#include "render_fixture.h"

namespace fb::test {
namespace {

class Trail : public RenderTest {
 protected:
  // A vertical edge one metre long at x, in front of a camera at z -5.
  TrailRenderer* Make() {
    Entity* e = engine->CreateEntity("Blade");
    TrailRenderer* t = e->AddComponent<TrailRenderer>();
    t->localA = glm::vec3(0, -0.5f, 0);
    t->localB = glm::vec3(0, 0.5f, 0);
    t->lifetime = 0.2f;
    t->color = Color(1, 0, 0, 1);
    return t;
  }
  void Sweep(TrailRenderer* t, float fromX, float toX, int frames) {
    for (int i = 0; i <= frames; ++i) {
      t->GetTransform().SetPosition(glm::vec3(fromX + (toX - fromX) * static_cast<float>(i) / frames, 0, 0));
      engine->Tick(1.0f / 60);
    }
  }
};

TEST_F(Trail, RecordsOnlyWhileEmittingAndForgetsAfterItsLifetime) {
  TrailRenderer* t = Make();
  Sweep(t, -1, 1, 6);
  EXPECT_FALSE(t->Visible()) << "a blade that is not slashing leaves nothing";
  t->GetTransform().SetPosition(glm::vec3(-1, 0, 0));
  t->SetEmitting(true);
  Sweep(t, -1, 1, 6);
  ASSERT_TRUE(t->Visible());
  EXPECT_LT(t->SampleAt(0).b.x, t->SampleAt(t->SampleCount() - 1).b.x) << "oldest first";
  EXPECT_NEAR(t->SampleAt(t->SampleCount() - 1).b.y, 0.5f, 1e-4f) << "end B is where localB stands";
  t->SetEmitting(false);
  Sweep(t, 1, 1, 20);
  EXPECT_EQ(t->SampleCount(), 0) << "everything fades within the lifetime";
  // A new stroke starts clean rather than joining the old tail.
  t->SetEmitting(true);
  EXPECT_EQ(t->SampleCount(), 1);
}

TEST_F(Trail, AFrozenClockHoldsTheRibbonAndTheRingNeverOverflows) {
  TrailRenderer* t = Make();
  t->lifetime = 100.0f;
  t->SetEmitting(true);
  Sweep(t, 0, 1, 3);
  const int before = t->SampleCount();
  engine->GetTime().timeScale = 0;
  Sweep(t, 1, 2, 10);
  EXPECT_EQ(t->SampleCount(), before) << "no time passes, so no edges pile up on one another";
  engine->GetTime().timeScale = 1;
  Sweep(t, 2, 3, TrailRenderer::MAX_SAMPLES * 2);
  EXPECT_EQ(t->SampleCount(), TrailRenderer::MAX_SAMPLES);
  EXPECT_NEAR(t->SampleAt(t->SampleCount() - 1).b.x, 3.0f, 1e-4f) << "the newest edge is kept";
}

TEST_F(Trail, DrawsWhereTheBladePassedAndNothingOnceFaded) {
  NeedGl();
  AddCamera({0, 0, -5}, {0, 0, 0});
  TrailRenderer* t = Make();
  t->SetEmitting(true);
  Sweep(t, -1.2f, 1.2f, 8);
  Frame();
  // Behind the blade, near its tip end (end B, up), the ribbon is red; far off it, black.
  const glm::vec3 behind = Camera::Main(*engine)->WorldToScreenPoint(glm::vec3(0.6f, 0.35f, 0));
  EXPECT_GT(At(behind).r, 60) << At(behind);
  EXPECT_GT(At(behind).r, At(behind).g) << "tinted by its colour: " << At(behind);
  const glm::vec3 below = Camera::Main(*engine)->WorldToScreenPoint(glm::vec3(0, -1.2f, 0));
  EXPECT_TRUE(Near(At(below), 0, 0, 0)) << At(below);
  EXPECT_EQ(render->Stats().drawCalls, 1) << "ribbon and core in one call";
  t->SetEmitting(false);
  for (int i = 0; i < 20; ++i) engine->Tick(1.0f / 60);
  Frame();
  EXPECT_TRUE(Near(At(behind), 0, 0, 0)) << At(behind);
  EXPECT_EQ(render->Stats().drawCalls, 0);
}

}  // namespace
}  // namespace fb::test
