// Counts heap allocations in the session controller's frames: the energy countdown and its
// text in the menu, and the play-time counters of an active round, allocate nothing.
// Replacing the global allocator covers every test in this program; it only counts while a
// window is open.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game_fixture.h"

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

namespace fb::test {
namespace {

int AllocationsOver(GameFixture& f, int frames) {
  allocations = 0;
  counting = true;
  f.Frames(frames);
  counting = false;
  return allocations.load();
}

TEST(GameControllerFrame, CountdownAndPlayTimeAllocateNothing) {
  GameFixture f;
  GameController& gc = *f.Build();
  gc.SetEnergy(150);
  f.Frames(5);  // the first frame credits a unit and starts a period
  EXPECT_EQ(AllocationsOver(f, 200), 0) << "menu, countdown text refreshed every frame";
  EXPECT_EQ(f.Shown("timer"), "04:55");
  gc.CurrentGameState = GameController::GameState::Intro;
  gc.SetGameActive();
  f.Frames(5);
  EXPECT_EQ(AllocationsOver(f, 200), 0) << "active round";
  EXPECT_GT(gc.LevelDuration(), 4.0f);
}

}  // namespace
}  // namespace fb::test
