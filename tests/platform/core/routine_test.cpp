// Timed routines: the first step is synchronous; waits count frames and scaled time; a
// routine ends with its entity.
#include <gtest/gtest.h>

#include <thread>

#include "support/probe.h"

namespace fb::test {
namespace {

// Sets a flag when the coroutine frame that holds it is destroyed.
struct FrameGuard {
  // Points into the component that owns the routine, so that component must outlive the coroutine
  // frame.
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

// Offers routines that record the frame in which they resume, along with flags for the first step
// and for the end of the coroutine frame.
class Waiter : public Component {
 public:
  std::vector<int64_t> resumedAt;  // frame indices
  bool frameDestroyed = false;
  bool firstStepRan = false;

  Routine WaitThenMark(float seconds) {
    // As a local of the coroutine, the guard is destroyed both when the body finishes and when the
    // frame is discarded while suspended, so the flag alone does not tell the two apart.
    FrameGuard g{&frameDestroyed};
    firstStepRan = true;
    co_await WaitSeconds{seconds};
    resumedAt.push_back(GetEngine().GetTime().frameCount);
  }
  Routine EveryFrame() {
    FrameGuard g{&frameDestroyed};
    for (;;) {
      co_await NextFrame{};
      resumedAt.push_back(GetEngine().GetTime().frameCount);
    }
  }
  Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent 1");
    StartRoutine(Child(log));
    // Runs the child up to its first co_await and then returns here, so "child 1" lands between
    // the two parent entries.
    log->push_back("parent 2");
    co_return;
  }
  Routine Child(std::vector<std::string>* log) {
    log->push_back("child 1");
    co_await NextFrame{};
    log->push_back("child 2");
  }
};

struct RoutineTest : ::testing::Test {
  Engine engine;
  Entity* e = engine.CreateEntity("w");
  Waiter* w = e->AddComponent<Waiter>();
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNestedRoutinesStartAtOnce) {
  std::vector<std::string> log;
  w->StartRoutine(w->Parent(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent 1", "child 1", "parent 2"}));
  engine.Tick(0.01f);
  EXPECT_EQ(log.back(), "child 2");
  // The parent ended at co_return and the child after its one wait, so finished routines must
  // leave the active list without being stopped.
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  engine.Tick(0.01f);  // frame 0
  w->StartRoutine(w->EveryFrame());
  engine.Tick(0.01f);
  engine.Tick(0.01f);
  // Starting between frames 0 and 1 means the first resume is in frame 1, and each Tick resumes
  // the routine once even though it waits again at once.
  EXPECT_EQ(w->resumedAt, (std::vector<int64_t>{1, 2}));
}

struct WaitCase {
  float timeScale;
  float seconds;
  int framesUntilResume;  // frames of 0.1 s real time after the start frame; -1: never (within 100)
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, WaitSecondsCountsScaledTime) {
  const WaitCase c = GetParam();
  engine.GetTime().timeScale = c.timeScale;
  engine.Tick(0.1f);  // frame 0: the wait starts here
  w->StartRoutine(w->WaitThenMark(c.seconds));
  ASSERT_TRUE(w->firstStepRan);
  // Stops at the first resume. The limit of 100 frames ends the case with time scale 0, where the
  // wait never runs out.
  for (int i = 1; i <= 100 && w->resumedAt.empty(); ++i) engine.Tick(0.1f);
  if (c.framesUntilResume < 0) {
    EXPECT_TRUE(w->resumedAt.empty());
  } else {
    ASSERT_EQ(w->resumedAt.size(), 1u);
    EXPECT_EQ(w->resumedAt[0], c.framesUntilResume);
  }
}

// The frame count is the wait divided by the scaled frame time. At scale 0.25, a 0.1 s frame adds
// 0.025 s, so 0.5 s takes 20 frames; at scale 1 it takes 5.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineWaitTest,
                         ::testing::Values(WaitCase{1.0f, 0.5f, 5}, WaitCase{0.25f, 0.5f, 20},
                                           WaitCase{1.0f, 0.0f, 1},  // never in the same frame
                                           WaitCase{0.0f, 0.5f, -1}, WaitCase{1.0f, 2.0f, 20}));

TEST_F(RoutineTest, RoutineEndsWhenItsEntityIsDeactivatedOrDestroyed) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    Entity* host = engine.CreateEntity("host");
    Waiter* h = host->AddComponent<Waiter>();
    h->StartRoutine(h->EveryFrame());
    engine.Tick(0.01f);
    ASSERT_EQ(h->resumedAt.size(), 1u);
    if (destroy)
      engine.Destroy(host);
    else
      host->SetActive(false);
    // Read before the next Tick, because the routine must end inside Destroy or SetActive itself
    // and not at the end of the frame.
    EXPECT_TRUE(h->frameDestroyed) << "the frame is destroyed without resuming";
    engine.Tick(0.01f);
    // After that Tick a destroyed host and its component have been freed, so h may be used only in
    // the deactivated case.
    if (!destroy) {
      EXPECT_EQ(h->resumedAt.size(), 1u);
      host->SetActive(true);
      engine.Tick(0.01f);
      EXPECT_EQ(h->resumedAt.size(), 1u) << "reactivation does not revive the routine";
    }
  }
}

TEST_F(RoutineTest, StopEndsOneRoutineAndAStoppedHandleIsNotRunning) {
  RoutineHandle a = w->StartRoutine(w->EveryFrame());
  EXPECT_TRUE(a.IsRunning());
  // The coroutine is discarded during this call while still suspended at its first wait, so the
  // later Tick has nothing to resume.
  w->StopRoutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(w->frameDestroyed);
  engine.Tick(0.01f);
  EXPECT_TRUE(w->resumedAt.empty());
}

TEST_F(RoutineTest, RoutineOnInactiveEntityDoesNotStart) {
  e->SetActive(false);
  RoutineHandle h = w->StartRoutine(w->WaitThenMark(0.1f));
  EXPECT_FALSE(h.IsRunning());
  // Calling WaitThenMark only creates the coroutine. Its body runs when StartRoutine resumes it,
  // which does not happen on an inactive entity.
  EXPECT_FALSE(w->firstStepRan);
}

}  // namespace
}  // namespace fb::test

namespace fb::test {
namespace {

// Engines share nothing: several can run on their own threads at once.
TEST(ParallelEngines, EachEngineKeepsItsOwnClockAndRoutines) {
  constexpr int N = 4;
  // Sized before the threads start, and each thread writes only its own element, so no lock is
  // needed. The results are read after the joins.
  std::vector<size_t> resumed(N);
  std::vector<std::thread> threads;
  for (int t = 0; t < N; ++t)
    threads.emplace_back([t, &resumed] {
      EngineConfig cfg;
      cfg.seed = static_cast<uint32_t>(t);
      Engine engine(cfg);
      Waiter* w = engine.CreateEntity("w")->AddComponent<Waiter>();
      w->StartRoutine(w->EveryFrame());
      // Each engine runs a different number of frames, 100 to 103, so a clock or routine list
      // shared between engines would show up as a wrong count.
      for (int f = 0; f < 100 + t; ++f) engine.Tick(0.01f);
      resumed[t] = w->resumedAt.size();
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < N; ++t) EXPECT_EQ(resumed[t], static_cast<size_t>(100 + t));
}

}  // namespace
}  // namespace fb::test
