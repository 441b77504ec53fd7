#pragma once
// Counts heap allocations while a window is open, to hold per-frame code to allocating
// nothing. It replaces the global allocator of the whole test program, so include it from
// exactly one source file of a program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace fb::test {
inline std::atomic<bool> countingAllocations{false};
inline std::atomic<int> allocationCount{0};

// Runs `fn` and returns how many allocations it made.
template <class Fn>
int AllocationsDuring(Fn&& fn) {
  allocationCount = 0;
  countingAllocations = true;
  fn();
  countingAllocations = false;
  return allocationCount.load();
}
}  // namespace fb::test

void* operator new(std::size_t size) {
  if (fb::test::countingAllocations.load(std::memory_order_relaxed))
    fb::test::allocationCount.fetch_add(1, std::memory_order_relaxed);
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
