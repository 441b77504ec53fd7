// Swipes from keys and the stick: what pointer events they become, when they are made and
// when the keys are left to the menus.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "fighter/key_swipe_input.h"
#include "support/fake_session.h"

namespace fb::test {
namespace {

using T = InputEvent::Type;

// The part of a pointer event that the cases compare.
struct Seen {
  T type;
  glm::vec2 position;
};

TEST(KeySwipeInput, KeysAndTheStickSwipeFromTheMiddleOnlyInARound) {
  // The default 540x1170 screen: a swipe is 135 pixels long from (270, 585).
  const glm::vec2 mid{270, 585};
  // A diagonal swipe is as long as a straight one, so each of its axes gets 135 / √2, about 95.5
  // pixels.
  const float len = 135, diag = len / std::sqrt(2.0f);
  struct Case {
    const char* name;
    GameState state;
    std::function<void(Input&, int frame)> feed;  // called before each of 10 frames
    std::vector<Seen> expected;
  } cases[] = {
      {"Down tapped: a swipe down", GameState::Active,
       [](Input& in, int f) {
         if (f == 0) in.QueueKey(Key::Down);
       },
       {{T::Down, mid}, {T::Move, mid + glm::vec2(0, -len)}, {T::Up, mid + glm::vec2(0, -len)}}},
      {"W, then D a frame later: one diagonal", GameState::Intro,
       [](Input& in, int f) {
         // The second key comes one frame late and must still join the first, so a swipe cannot be
         // sent at once on the first press. D is never released, and that must not bring another
         // swipe.
         if (f == 0) in.QueueKeyDown(Key::W);
         if (f == 1) in.QueueKeyDown(Key::D);
         if (f == 2) in.QueueKeyUp(Key::W);
       },
       {{T::Down, mid}, {T::Move, mid + glm::vec2(diag, diag)}, {T::Up, mid + glm::vec2(diag, diag)}}},
      {"the D-pad left", GameState::Active,
       [](Input& in, int f) {
         if (f == 0) in.QueueKey(Key::PadLeft);
       },
       {{T::Down, mid}, {T::Move, mid + glm::vec2(-len, 0)}, {T::Up, mid + glm::vec2(-len, 0)}}},
      {"a flick of the stick, at its angle, once until it rests", GameState::Active,
       [](Input& in, int f) {
         // The readings all lie on one 45-degree line, so the expected direction is the same
         // whichever of them starts the swipe.
         if (f == 0) in.QueueStick({-0.5f, -0.5f});
         if (f == 1) in.QueueStick({-0.7f, -0.7f});
         if (f == 3) in.QueueStick({-0.8f, -0.8f});  // still out: no second swipe
       },
       {{T::Down, mid}, {T::Move, mid + glm::vec2(-diag, -diag)}, {T::Up, mid + glm::vec2(-diag, -diag)}}},
      {"the stick pushed only a little", GameState::Active,
       [](Input& in, int f) {
         if (f == 0) in.QueueStick({0.5f, 0});
       },
       {}},
      {"in the menu the keys are the menu's", GameState::Menu,
       [](Input& in, int f) {
         if (f == 0) in.QueueKey(Key::Down);
       },
       {}},
      {"at the round's end too", GameState::End,
       [](Input& in, int f) {
         if (f == 0) in.QueueKey(Key::Down);
       },
       {}},
      {"not while the mouse is held", GameState::Active,
       [](Input& in, int f) {
         // The button is never released, so the pointer's own Down is the only event expected; a
         // swipe from the key would mix with the drag in progress.
         if (f == 0) in.QueuePointerDown({10, 10});
         if (f == 1) in.QueueKey(Key::Up);
       },
       {{T::Down, {10, 10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    // The state is set before the first tick, so the input fed in frame 0 already meets it.
    FakeSession::Install(engine)->CurrentGameState = c.state;
    engine.CreateEntity("KeySwipeInput")->AddComponent<KeySwipeInput>();
    std::vector<Seen> seen;
    Input& in = engine.GetInput();
    // Real and key-made pointer events both arrive here, in the order they are applied; other
    // types, such as keys, are left out.
    in.onEventApplied = [&](const InputEvent& e) {
      if (e.type == T::Down || e.type == T::Move || e.type == T::Up) seen.push_back({e.type, e.position});
    };
    // Ten frames run well past the last input fed, which gives an unwanted second swipe time to
    // appear.
    for (int f = 0; f < 10; ++f) {
      c.feed(in, f);
      engine.Tick(0.02f);
    }
    // Equal counts rule out extra events and keep the index into the expected list within range
    // below.
    ASSERT_EQ(seen.size(), c.expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].type, c.expected[i].type) << i;
      EXPECT_NEAR(seen[i].position.x, c.expected[i].position.x, 0.01f) << i;
      EXPECT_NEAR(seen[i].position.y, c.expected[i].position.y, 0.01f) << i;
    }
  }
}

}  // namespace
}  // namespace fb::test
