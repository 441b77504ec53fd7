/*
 * Steps a bare engine through frames of 0.01 s to check two parts of the swipe display: the prompt
 * whose button pulses in size, and the preview figure with its pose, arrow and stamina bar. Each
 * case builds a fresh fixture, so neither time nor pointer state carries over from the one before.
 * Tests set the state and queue pointer input first, then tick, and read the outcome from
 * transforms, enabled flags and the values the fakes recorded.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/tween/tween_module.h"
#include "swipe/pose_animator.h"
#include "swipe/stickman_on_swipe_controller.h"
#include "swipe/swipe_to_attack_canvas_controller.h"
#include "menus/menus_fakes.h"

namespace fb::test {
namespace {

// ---- Prompt ------------------------------------------------------------------------------

struct Prompt {
  // The engine must stay declared before the entities: members are initialised in order, and the
  // next two initialisers already call it.
  Engine engine;
  Entity* canvas = engine.CreateEntity("SwipeToAttackCanvas");
  Entity* button = engine.CreateEntity("Button", canvas);
  SwipeToAttackCanvasController* pulse;
  Prompt() {
    TweenModule::Install(engine);
    pulse = canvas->AddComponent<SwipeToAttackCanvasController>();
    pulse->swipeToAttackButton = button;
    engine.Tick(0.01f);  // the first frame starts the pulse
  }
  // Runs `seconds` of frames of 0.01 s.
  void RunFor(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame. Without it, a product such as 0.35 * 100 that
    // landed just under 35 would be cut to 34 frames.
    for (int i = 0, n = static_cast<int>(seconds * 100 + 0.5f); i < n; ++i) engine.Tick(0.01f);
  }
  glm::vec3 Scale() const { return button->GetTransform().LocalScale(); }
};

TEST(SwipePrompt, PulsesDownAndUpWithTheSymmetricEase) {
  // `at` is the time in seconds after the fixture's first frame, `xy` the scale expected on both
  // axes. A half-beat takes about 0.7 s: 1.0 falls to 0.8, passing 0.9 at 0.35 s, is back at 1.0
  // by 1.4 s and down at 0.8 again by 2.1 s.
  struct Case { float at; float xy; };
  // Each half-beat's tween first moves in the frame after the one in which the previous ended,
  // so the growing half-beat is half-way one frame (0.01 s) after 1.05 s.
  for (const Case& c : {Case{0.35f, 0.9f}, Case{0.7f, 0.8f}, Case{1.06f, 0.9f}, Case{1.4f, 1.0f}, Case{2.1f, 0.8f}}) {
    Prompt p;
    p.RunFor(c.at);
    SCOPED_TRACE(c.at);
    EXPECT_NEAR(p.Scale().x, c.xy, 0.005f);
    EXPECT_NEAR(p.Scale().y, c.xy, 0.005f);
    EXPECT_FLOAT_EQ(p.Scale().z, 1.0f);
  }
}

TEST(SwipePrompt, HidingEndsThePulseForGood) {
  Prompt p;
  p.RunFor(0.35f);
  p.canvas->SetActive(false);
  p.RunFor(1.0f);
  p.canvas->SetActive(true);
  // The half-beat under way when it was hidden ran to its end; none followed.
  const glm::vec3 shownAgain = p.Scale();
  EXPECT_NEAR(shownAgain.x, 0.8f, 1e-4f);
  p.RunFor(1.0f);
  // Exact equality is meant here: with no tween running, nothing may touch the scale.
  EXPECT_EQ(p.Scale(), shownAgain);
  EXPECT_FALSE(p.pulse->IsPulsing());
}

// ---- Preview figure ----------------------------------------------------------------------

class FakePose : public PoseAnimator {
 public:
  std::map<std::string, float> values;
  // Keeps just the latest value for each key, so a test reads the pose as of the last frame.
  void SetFloat(std::string_view key, float value) override { values[std::string(key)] = value; }
};

// An empty component is enough, since the tests read only its enabled flag.
class Renderer : public Component {};

class FakePlayer : public Component {
 public:
  float stamina = 40;
};

// Builds the figure with all five parts wired up, in a state that lets the preview show: round
// active, silhouette on. Tests then change one of these or start a swipe.
struct Preview : MenuFixture {
  StickmanOnSwipeController* swiper;
  FakePose* pose;
  Renderer *body, *cloak, *sword, *arrow;
  Entity* bar;
  FakePlayer* player;

  Preview() {
    Entity* figure = engine.CreateEntity("Swiper");
    pose = figure->AddComponent<FakePose>();
    swiper = figure->AddComponent<StickmanOnSwipeController>();
    swiper->characterMesh = body = engine.CreateEntity("Body", figure)->AddComponent<Renderer>();
    swiper->cloakMesh = cloak = engine.CreateEntity("Cloak", figure)->AddComponent<Renderer>();
    swiper->sword = sword = engine.CreateEntity("Sword", figure)->AddComponent<Renderer>();
    swiper->spriteRenderer = arrow = engine.CreateEntity("Arrow", figure)->AddComponent<Renderer>();
    bar = engine.CreateEntity("Stamina", figure);
    bar->AddComponent<MenuBar>();
    swiper->slider = bar;
    player = engine.CreateEntity("Player")->AddComponent<FakePlayer>();
    // The maximum goes in as a number, 120, but the stamina as a pointer, so the player component
    // has to outlive its use by the controller.
    swiper->SetPlayerStats(player, 120, &player->stamina);
    session->silhouette = true;
    session->CurrentGameState = GameState::Active;
    engine.Tick(0.01f);
  }
  // Not the opposite of AllShown: with only some parts visible, AnyShown is true and AllShown
  // false. Expecting AnyShown to be false therefore demands that every part is hidden.
  bool AnyShown() const {
    return body->Enabled() || cloak->Enabled() || sword->Enabled() || arrow->Enabled() || bar->ActiveSelf();
  }
  bool AllShown() const {
    return body->Enabled() && cloak->Enabled() && sword->Enabled() && arrow->Enabled() && bar->ActiveSelf();
  }
  void Frame() { engine.Tick(0.01f); }
};

TEST(SwipePreview, HiddenInTheMenuAndWithTheSilhouetteOff) {
  struct Case { GameState state; bool silhouette; };
  for (const Case& c : {Case{GameState::Menu, true}, Case{GameState::Active, false}, Case{GameState::Intro, false}}) {
    Preview f;
    f.session->CurrentGameState = c.state;
    f.session->silhouette = c.silhouette;
    // The press gets a frame of its own before the drag, and five more follow, because even an
    // allowed swipe shows nothing in the frame of its press.
    f.engine.GetInput().QueuePointerDown({100, 100});
    f.Frame();
    f.engine.GetInput().QueuePointerMove({200, 100});
    for (int i = 0; i < 5; ++i) f.Frame();
    EXPECT_FALSE(f.AnyShown());
  }
}

// The pointer stays down while the state goes from Menu to Intro, with the silhouette still on, so
// a press begun in the menu must not turn into a swipe later.
TEST(SwipePreview, APressMadeInTheMenuShowsNothingAfterTheRoundStarts) {
  Preview f;
  f.session->CurrentGameState = GameState::Menu;
  f.engine.GetInput().QueuePointerDown({100, 100});
  f.Frame();
  f.session->CurrentGameState = GameState::Intro;
  for (int i = 0; i < 5; ++i) f.Frame();
  EXPECT_FALSE(f.AnyShown());
}

TEST(SwipePreview, PoseArrowAndStaminaFollowTheHeldSwipe) {
  // `x` and `y` are the pose values, opposite in sign to the swipe: dragging from x 100 to 300
  // gives -1, and from y 100 down to -100 gives +1. `angle` is the arrow's turn about z in
  // degrees, anticlockwise from up.
  struct Case { glm::vec2 to; float x, y, angle; };
  const Case cases[] = {
      {{100, 100}, 0, 0, 0},     // held still: neutral, arrow up
      {{300, 100}, -1, 0, -90},  // to the right
      {{-100, 100}, 1, 0, 90},   // to the left
      {{100, -100}, 0, 1, 180},  // straight down
  };
  for (const Case& c : cases) {
    Preview f;
    f.engine.GetInput().QueuePointerDown({100, 100});
    f.Frame();
    EXPECT_FALSE(f.AnyShown()) << "not in the frame of the press";
    // Changed from 40 after the press, so the bar reads 55 below only if the stamina is fetched
    // anew when the preview shows.
    f.player->stamina = 55;
    f.engine.GetInput().QueuePointerMove(c.to);
    f.Frame();
    SCOPED_TRACE(::testing::Message() << c.to.x << "," << c.to.y);
    EXPECT_TRUE(f.AllShown());
    EXPECT_NEAR(f.pose->values["x"], c.x, 1e-5f);
    EXPECT_NEAR(f.pose->values["y"], c.y, 1e-5f);
    const glm::quat expected = glm::angleAxis(glm::radians(c.angle), glm::vec3(0, 0, 1));
    // A quaternion and its negative are the same rotation, so the dot product may be near 1 or -1.
    // The absolute value accepts both, which matters for the half turn.
    EXPECT_NEAR(std::abs(glm::dot(f.arrow->GetTransform().LocalRotation(), expected)), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(menu::Bar(f.bar)->MaxValue(), 120);
    EXPECT_FLOAT_EQ(menu::Bar(f.bar)->Value(), 55);
    f.engine.GetInput().QueuePointerUp(c.to);
    f.Frame();
    EXPECT_FALSE(f.AnyShown());
    EXPECT_FALSE(f.swiper->IsSwiping());
  }
}

}  // namespace
}  // namespace fb::test
