// Tweens over engine frames: eased values at given times, completion, replacement, time scale
// and entities that go away.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace fb::test {
namespace {

// Drives tweens by ticking a real engine in fixed steps of 0.05 s and reads the results back from
// the entity's scale or alpha. Run converts seconds into whole ticks, so the times used in the
// tests are multiples of this step. Callbacks only bump counters or record values, which lets a
// test tell a tween that completed from one that was replaced, cancelled or lost its target.
constexpr float FRAME = 0.05f;

// gtest builds a new fixture for each test, so no tween carries over. `engine` must stay the first
// member, since the initializers of the other two use it.
struct TweenTest : ::testing::Test {
  Engine engine;
  TweenModule* tweens = TweenModule::Install(engine);
  Entity* e = engine.CreateEntity("thing");

  void Run(float seconds) {
    // Rounds to the nearest count, because a quotient just under a whole number would lose a tick
    // if truncated. Run(0.35f) makes 7 ticks.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / FRAME)); i < n; ++i) engine.Tick(FRAME);
  }
  float ScaleX() const { return e->GetTransform().LocalScale().x; }
};

TEST(Ease, CurvesAtFractions) {
  struct Case {
    Ease ease;
    float t, value;
  };
  // QuadInOut at 0.75 is 1 - 2 * 0.25^2 = 0.875. The last two rows pin the clamping: a time of -1
  // gives the start value and 2 gives the end value.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::QuadIn, 0.5f, 0.25f},      {Ease::QuadIn, 0.25f, 0.0625f},
      {Ease::QuadOut, 0.5f, 0.75f},     {Ease::QuadInOut, 0.25f, 0.125f}, {Ease::QuadInOut, 0.5f, 0.5f},
      {Ease::QuadInOut, 0.75f, 0.875f}, {Ease::BounceOut, 1 / 2.75f, 1},  {Ease::BounceOut, 0.5f, 0.765625f},
      {Ease::BounceOut, 0.9f, 0.988125f}, {Ease::BounceOut, 0, 0},        {Ease::BounceOut, 1, 1},
      {Ease::QuadInOut, -1, 0},         {Ease::QuadInOut, 2, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, 0, 1, c.t), c.value, 1e-5f) << "ease " << int(c.ease) << " at " << c.t;
}

TEST_F(TweenTest, ScaleValuesAtGivenTimes) {
  struct Case {
    Ease ease;
    float from, to, seconds, at, value;
  };
  // In the first row half the time gives an eased 0.5, so the scale is 1.0 + (0.8 - 1.0) * 0.5 =
  // 0.9. The third row runs past the end and must stay on the target.
  const Case cases[] = {
      {Ease::QuadInOut, 1.0f, 0.8f, 0.7f, 0.35f, 0.9f},
      {Ease::QuadInOut, 1.0f, 0.8f, 0.7f, 0.7f, 0.8f},
      {Ease::QuadInOut, 1.0f, 0.8f, 0.7f, 1.5f, 0.8f},
      {Ease::QuadIn, 1.0f, 2.0f, 1.0f, 0.5f, 1.25f},
      {Ease::QuadOut, 2.0f, 1.0f, 1.0f, 0.5f, 1.25f},
      {Ease::Linear, 0.0f, 1.0f, 2.0f, 0.5f, 0.25f},
      {Ease::BounceOut, 0.0f, 1.0f, 1.0f, 0.5f, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ease " << int(c.ease) << " at " << c.at);
    // The start scale has to be set before the tween is created, because a tween takes its start
    // from the present value.
    e->GetTransform().SetLocalScale(glm::vec3(c.from));
    Tween::Scale(*e, c.to, c.seconds, c.ease);
    Run(c.at);
    EXPECT_NEAR(ScaleX(), c.value, 1e-5f);
    EXPECT_EQ(e->GetTransform().LocalScale(), glm::vec3(ScaleX())) << "uniform";
    // Some rows stop in mid-tween, and the next row uses the same entity.
    Tween::Cancel(*e);
  }
}

TEST_F(TweenTest, CompletesOnceAndStopsTweening) {
  int done = 0;
  Tween::Scale(*e, 2.0f, 0.2f, Ease::QuadIn).OnComplete([&] { ++done; });
  EXPECT_TRUE(Tween::IsTweening(*e));
  // Three of the four ticks, so the callback must not have fired yet.
  Run(0.15f);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(Tween::IsTweening(*e));
  Run(0.05f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Tween::IsTweening(*e));
  EXPECT_EQ(ScaleX(), 2.0f) << "ends exactly on the target";
  Run(0.5f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, CompletionMayChainTheNextTween) {
  std::vector<float> order;
  Tween::Scale(*e, 1.2f, 0.1f).OnComplete([&] {
    // Expects exactly 1.2, so the final value must be applied before the callback runs.
    order.push_back(ScaleX());
    // Starts a tween on the same entity from inside a completion, so finishing the old one must
    // not remove the new one.
    Tween::Scale(*e, 1.0f, 0.1f).OnComplete([&] { order.push_back(ScaleX()); });
  });
  Run(0.1f);
  EXPECT_TRUE(Tween::IsTweening(*e)) << "the chained tween runs";
  Run(0.1f);
  EXPECT_EQ(order, (std::vector<float>{1.2f, 1.0f}));
}

TEST_F(TweenTest, ReplacingOrCancellingEndsWithoutCallback) {
  int first = 0, second = 0;
  Tween::Scale(*e, 3.0f, 1.0f).OnComplete([&] { ++first; });
  Run(0.5f);  // halfway: 2.0
  // Goes from 2.0 to 1.0 in 0.5 s, so 0.25 s later the scale is 1.5.
  Tween::Scale(*e, 1.0f, 0.5f).OnComplete([&] { ++second; });
  Run(0.25f);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-5f) << "the new tween starts from the present value";
  Run(1.0f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  TweenHandle h = Tween::Scale(*e, 5.0f, 1.0f).OnComplete([&] { ++first; });
  Run(0.5f);
  h.Cancel();
  EXPECT_FALSE(h.Running());
  const float left = ScaleX();
  Run(1.0f);
  EXPECT_EQ(ScaleX(), left) << "a cancelled tween stays where it stood";
  EXPECT_EQ(first, 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesUnlessUnscaled) {
  Entity* menu = engine.CreateEntity("menu");
  Tween::Scale(*e, 2.0f, 1.0f);
  Tween::Scale(*menu, 2.0f, 1.0f).Unscaled();
  Run(0.5f);
  engine.GetTime().timeScale = 0;
  // The scaled tween stays at 1.5, while the unscaled one uses this second to finish.
  Run(1.0f);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-5f);
  EXPECT_TRUE(Tween::IsTweening(*e));
  EXPECT_EQ(menu->GetTransform().LocalScale().x, 2.0f);
  engine.GetTime().timeScale = 1;
  // Completes the scaled second: 0.5 s before the freeze and 0.5 s after it.
  Run(0.5f);
  EXPECT_EQ(ScaleX(), 2.0f);
}

TEST_F(TweenTest, DestroyedEntityEndsItsTweenQuietly) {
  int done = 0;
  Tween::Scale(*e, 2.0f, 0.5f).OnComplete([&] { ++done; });
  Entity* label = engine.CreateEntity("label");
  auto* text = label->AddComponent<Text>();
  Tween::Alpha(*label, 0.0f, 0.5f).OnComplete([&] { ++done; });
  Run(0.2f);
  engine.Destroy(e);
  engine.Destroy(text);  // the alpha's component goes, its entity stays
  Run(1.0f);
  EXPECT_EQ(done, 0);
  // A count of zero shows that both tweens were dropped and not merely stalled. Only `label` is
  // queried below, since `e` has been destroyed.
  EXPECT_EQ(tweens->ActiveCount(), 0u);
  EXPECT_FALSE(Tween::IsTweening(*label));
}

TEST_F(TweenTest, AlphaDrivesTheGroupBeforeTheGraphic) {
  auto* image = e->AddComponent<Image>();
  Tween::Alpha(*e, 0.0f, 0.5f);
  Run(0.25f);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-5f);
  auto* group = e->AddComponent<CanvasGroup>();
  // Replaces the image's tween, which would otherwise have reached 0 in the next 0.25 s. The group
  // starts at 1, and QuadIn at half time gives 0.25, hence 1 - 0.25 = 0.75.
  Tween::Alpha(*e, 0.0f, 0.5f, Ease::QuadIn);
  Run(0.25f);
  EXPECT_NEAR(group->alpha, 0.75f, 1e-5f);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-5f) << "the image keeps its own alpha";
}

}  // namespace
}  // namespace fb::test
