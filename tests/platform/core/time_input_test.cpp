// Physics step counts, input within one frame, the input script format and random draws.
#include <gtest/gtest.h>

#include "platform/core/input_script.h"
#include "support/probe.h"

namespace fb::test {
namespace {

// One row of the step table. The engine receives `frames` frames of `frameTime` real seconds each,
// and `expectedSteps` is the total number of physics steps over all of them, not per frame.
struct StepCase {
  float step;
  float timeScale;
  float frameTime;
  int frames;
  int expectedSteps;
};

class StepCountTest : public ::testing::TestWithParam<StepCase> {};

// Expected steps are the clamped frame time, times the scale, summed over the frames and divided
// by the step length. The comparison is exact, so losing even one step to rounding when the frame
// times are added up fails the test.
TEST_P(StepCountTest, StepsComeFromScaledTime) {
  const StepCase c = GetParam();
  // Declared before the engine and therefore destroyed after it. Keep this order, because a module
  // added to the engine is given the journal.
  Journal j;
  Engine engine;
  auto* m = engine.AddModule<ProbeModule>(j);
  engine.GetTime().fixedDeltaTime = c.step;
  engine.GetTime().timeScale = c.timeScale;
  Frames(engine, c.frames, c.frameTime);
  EXPECT_EQ(m->steps, c.expectedSteps);
}

// In the slow-motion row, 120 frames of 1/120 s make 1 s, scaled by 0.25 to 0.25 s, which holds
// 100 steps of 0.0025 s. A scale of 0 gives no steps at all. In the last row three frames of 1 s
// count as 1/3 s each, so 1 s of steps is run instead of 3 s.
INSTANTIATE_TEST_SUITE_P(Table, StepCountTest,
                         ::testing::Values(StepCase{0.02f, 1.0f, 1.0f / 120, 120, 50},
                                           StepCase{0.0025f, 0.25f, 1.0f / 120, 120, 100},  // slow motion
                                           StepCase{0.01f, 1.0f, 1.0f / 120, 120, 100},
                                           StepCase{0.02f, 0.0f, 1.0f / 60, 60, 0},
                                           StepCase{0.02f, 1.0f, 1.0f, 3, 50}));  // each frame clamps to 1/3 s

// The probe's count is never reset, so each expectation adds to the one before: 50, then 0.25 /
// 0.0025 = 100 more, then 1 / 0.01 = 100 more.
TEST(StepLength, ChangingTheStepMidRunAppliesToTheNextStep) {
  Journal j;
  Engine engine;
  auto* m = engine.AddModule<ProbeModule>(j);
  Frames(engine, 60, 1.0f / 60);  // 1 s at 0.02
  EXPECT_EQ(m->steps, 50);
  engine.GetTime().fixedDeltaTime = 0.0025f;
  engine.GetTime().timeScale = 0.25f;
  Frames(engine, 120, 1.0f / 120);  // 0.25 s of scaled time
  EXPECT_EQ(m->steps, 150);
  engine.GetTime().fixedDeltaTime = 0.01f;
  engine.GetTime().timeScale = 1.0f;
  Frames(engine, 60, 1.0f / 60);
  EXPECT_EQ(m->steps, 250);
}

// Ten frames of 0.01 s last longer than the 0.065 s hold, yet all ten steps run and the hold is
// still there afterwards. Ticking neither obeys nor uses up a hold; only TakeHold hands it over
// and resets it to 0.
TEST(TimeHold, TheLongestRequestWaitsForTheRunLoopAndTheWorldRunsOn) {
  Journal j;
  Engine engine;
  auto* m = engine.AddModule<ProbeModule>(j);
  engine.GetTime().fixedDeltaTime = 0.01f;
  engine.GetTime().Hold(0.065f);
  engine.GetTime().Hold(0.04f);  // a shorter one in the same frame does not cut it short
  Frames(engine, 10, 0.01f);
  EXPECT_EQ(m->steps, 10) << "a hold never changes what the engine does with its frames";
  EXPECT_FLOAT_EQ(engine.GetTime().TakeHold(), 0.065f);
  EXPECT_EQ(engine.GetTime().TakeHold(), 0.0f) << "taken once";
}

TEST(InputFrame, PressAndReleaseInOneFrameAreBothSeen) {
  Engine engine;
  Input& in = engine.GetInput();
  // Queued events become visible at the next Tick. The press and the release each leave their own
  // mark for that frame, while the held state and the position show only how the frame ended:
  // released, at (50, 60).
  in.QueuePointerDown({10, 20});
  in.QueuePointerMove({30, 40});
  in.QueuePointerUp({50, 60});
  in.QueueKey(Key::Escape);
  engine.Tick(0.01f);
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_TRUE(in.GetPointerUp());
  EXPECT_FALSE(in.GetPointer());
  EXPECT_EQ(in.PointerPosition(), glm::vec2(50, 60));
  EXPECT_TRUE(in.GetKeyDown(Key::Escape));
  // A tick with nothing queued ends the one-frame marks.
  engine.Tick(0.01f);
  EXPECT_FALSE(in.GetPointerDown());
  EXPECT_FALSE(in.GetPointerUp());
  EXPECT_FALSE(in.GetKeyDown(Key::Escape));
  in.QueuePointerDown({1, 2});
  engine.Tick(0.01f);
  // This second tick brings no new event, so the pointer can only count as pressed because the
  // state carries over from the frame before.
  engine.Tick(0.01f);
  EXPECT_TRUE(in.GetPointer()) << "held between down and up";
}

// A tap is down for one frame and never held; a pressed key stays held until its release,
// which may come in the same frame as the press (then it is seen as down, not held).
TEST(InputFrame, KeysAreHeldFromPressToRelease) {
  Engine engine;
  Input& in = engine.GetInput();
  in.QueueKeyDown(Key::S);
  in.QueueKey(Key::Tab);
  engine.Tick(0.01f);
  EXPECT_TRUE(in.GetKeyDown(Key::S) && in.GetKey(Key::S));
  EXPECT_TRUE(in.GetKeyDown(Key::Tab) && !in.GetKey(Key::Tab));
  engine.Tick(0.01f);
  EXPECT_TRUE(!in.GetKeyDown(Key::S) && in.GetKey(Key::S)) << "held, not pressed again";
  // S was pressed in an earlier frame and PadA is pressed and released within this one. Both end
  // up not held, but only PadA is reported as pressed.
  in.QueueKeyUp(Key::S);
  in.QueueKeyDown(Key::PadA);
  in.QueueKeyUp(Key::PadA);
  engine.Tick(0.01f);
  EXPECT_FALSE(in.GetKey(Key::S));
  EXPECT_TRUE(in.GetKeyDown(Key::PadA) && !in.GetKey(Key::PadA));
}

TEST(InputScriptFormat, ParsesEveryEventKind) {
  InputScript s;
  std::string err;
  ASSERT_TRUE(InputScript::Parse("# swipe right\n0 seed 42\n\n3 down 10 20\n4 move 15.5 20 # drag\n5 up 30 20\n"
                                 "2 dt 0.0166\n6 key Escape\n",
                                 "t.txt", &s, &err))
      << err;
  EXPECT_EQ(s.seed, 42u);
  // The seed has its own field and is no event, so the six statements leave five events. Sorted,
  // they are dt (frame 2), down (3), move (4), up (5) and key (6).
  ASSERT_EQ(s.events.size(), 5u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::FrameTime) << "events are ordered by frame";
  EXPECT_EQ(s.events[2].input.position, glm::vec2(15.5f, 20));
  EXPECT_EQ(s.events[4].input.key, Key::Escape);

  Engine engine;
  ScriptPlayer p(s);
  float dt = 0.01f;
  // The returned frame time goes into the next call, so the 0.0166 set on frame 2 is still in dt
  // after frame 3. Apply only queues the press of frame 3; the Tick below makes it visible.
  for (int f = 0; f <= 3; ++f) dt = p.Apply(f, engine.GetInput(), dt);
  EXPECT_FLOAT_EQ(dt, 0.0166f);
  engine.Tick(dt);
  EXPECT_TRUE(engine.GetInput().GetPointerDown());
}

TEST(InputScriptFormat, MalformedLinesNameFileLineAndExpectation) {
  const std::pair<const char*, const char*> cases[] = {
      {"x down 1 2", "t.txt:1: expected a frame number"},
      {"1 down 1", "t.txt:1: expected 'down X Y'"},
      {"\n1 jump", "t.txt:2: expected an event"},
      {"1 key Hyper", "t.txt:1: expected 'key NAME'"},
      {"1 dt -1", "t.txt:1: expected 'dt SECONDS'"},
      {"3 seed 1", "t.txt:1: expected the seed on frame 0"},
      {"-1 up 1 2", "t.txt:1: expected a frame number"},
      {"1 move 1 2 3", "t.txt:1: expected 'move X Y'"},
      {"1 screen 0 600", "t.txt:1: expected 'screen W H'"},
      {"2 version 0.1", "t.txt:1: expected '0 version V' on frame 0"},
      {"2 commit abc", "t.txt:1: expected '0 commit C' on frame 0"},
      {"0 option --level 3", "t.txt:1: expected '0 option ARG' on frame 0"},
      {"0 store Gold int 2147483648", "t.txt:1: expected '0 store KEY int|float|text VALUE'"},
      {"0 store Gold blob 1", "t.txt:1: expected '0 store KEY int|float|text VALUE'"},
      {"0 store Name text %4", "t.txt:1: expected '0 store KEY int|float|text VALUE'"},
      {"7 end outcome", "t.txt:1: expected 'end NAME VALUE'"},
      {"7 end outcome win\n8 end gold 3", "t.txt:2: expected every end line on the same frame"},
      {"1 keyup Hyper", "t.txt:1: expected 'keyup NAME'"},
      {"1 stick 1.5 0", "t.txt:1: expected 'stick X Y'"},
      {"1 stick 0", "t.txt:1: expected 'stick X Y'"},
  };
  for (auto [text, expected] : cases) {
    InputScript s;
    std::string err;
    EXPECT_FALSE(InputScript::Parse(text, "t.txt", &s, &err)) << text;
    // rfind with position 0 can match only at the very start, so this is a prefix test: the
    // message may go on after the expected words.
    EXPECT_EQ(err.rfind(expected, 0), 0u) << text << " gave: " << err;
  }
}

TEST(InputScriptFormat, WriterOutputReplaysToTheSameEvents) {
  ScriptWriter w;
  w.Seed(7);
  w.FrameTime(0, 1.0f / 120);
  w.Event(2, {InputEvent::Type::Down, {100.25f, 200}, Key::Escape});
  w.FrameTime(2, 1.0f / 120);  // unchanged: not written again
  w.FrameTime(3, 0.013f);
  w.Event(3, {InputEvent::Type::Key, {}, Key::F11});
  // Made by the game from the keys: replaying the keys makes it again.
  w.Event(4, {InputEvent::Type::Down, {5, 5}, Key::Escape, true});
  w.Event(4, {InputEvent::Type::KeyDown, {}, Key::PadLeft});
  w.Event(5, {InputEvent::Type::Stick, {0.125f, -0.9f}, Key::Escape});
  w.Event(6, {InputEvent::Type::KeyUp, {}, Key::PadLeft});
  // What a session recording adds: its build, its choices, its starting store (texts with
  // spaces, comment marks and the empty text), a resize and the end of its last round.
  w.Version("0.1");
  // Written after events of later frames, yet it must come back as events[1], right after the
  // frame time of frame 0, because parsing orders by frame.
  w.Screen(0, {540, 1170});
  w.Screen(5, {800, 600});
  const std::vector<std::string> options = {"--level", "3", "--scene", "a # b"};
  w.Options(options);
  const std::vector<StoredValue> store = {
      {"Gold", -5}, {"SlomoEnabled", 0.2f}, {"LastSaveTime", std::string("1700000000")},
      {"odd key%", std::string("two words #not a comment\n")}, {"empty", std::string()}};
  w.Store(store);
  const InputScript::RoundEnd end{9, {{"outcome", "win"}, {"gold", "-3"}, {"best time", "12.3"}}};
  // The round's end is made from `end` alone and appended to the writer's text. Both parts have to
  // parse together as one script.
  const std::string text = w.Text() + ScriptWriter::RoundEndText(end);
  InputScript s;
  std::string err;
  ASSERT_TRUE(InputScript::Parse(text, "rec", &s, &err)) << err;
  EXPECT_EQ(s.seed, 7u);
  // The swipe the game made from the keys is not written: the keys make it again.
  ASSERT_EQ(s.events.size(), 9u);
  // 1/120 has no exact float value, so this strict comparison holds only if the text carries
  // enough digits to restore the same float.
  EXPECT_EQ(s.events[0].dt, 1.0f / 120) << "frame times round-trip exactly";
  EXPECT_EQ(s.events[2].input.position, glm::vec2(100.25f, 200));
  EXPECT_EQ(s.events[3].dt, 0.013f);
  EXPECT_EQ(s.events[5].input.type, InputEvent::Type::KeyDown);
  EXPECT_EQ(s.events[5].input.key, Key::PadLeft);
  EXPECT_EQ(s.events[6].input.position, glm::vec2(0.125f, -0.9f));
  EXPECT_EQ(s.events[8].input.type, InputEvent::Type::KeyUp);
  EXPECT_EQ(s.version, "0.1");
  EXPECT_EQ(s.options, options);
  EXPECT_EQ(s.store, store);
  EXPECT_EQ(s.roundEnd, end);
  // The last event is on frame 6, so the 9 comes from the round's end.
  EXPECT_EQ(s.LastFrame(), 9) << "the end of the round is the last thing the recording says";

  // Screen sizes reach a headless run's screen, in frame order.
  Engine engine;
  ScriptPlayer p(s);
  glm::ivec2 screen{0};
  float dt = 0;
  // Frames 0 to 4 contain only the first size. Stopping before frame 5 shows that the second one
  // is not applied early.
  for (int f = 0; f <= 4; ++f) dt = p.Apply(f, engine.GetInput(), dt, &screen);
  EXPECT_EQ(screen, glm::ivec2(540, 1170));
  p.Apply(5, engine.GetInput(), dt, &screen);
  EXPECT_EQ(screen, glm::ivec2(800, 600));
}

// Both generators must make the same calls in the same order, an integer and then a float in each
// round, or their sequences would drift apart. Range(0, 3) may give 0, 1 or 2, and 2000 rounds
// make it practically certain that both 0 and 2 turn up. The float range may reach its upper end.
TEST(RandomDraws, IntegersExcludeTheUpperEndAndSeedsReproduce) {
  Random a(123), b(123);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.Range(0, 3);
    EXPECT_EQ(v, b.Range(0, 3));
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawLow |= v == 0;
    sawHigh |= v == 2;
    float f = a.Range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty or reversed integer range gives its first argument: both (5, 5) and (5, 2) return 5.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace
}  // namespace fb::test
