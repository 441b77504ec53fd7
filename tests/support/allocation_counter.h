#pragma once
// Counts heap allocations while a window is open, to hold per-frame code to allocating
// nothing. It replaces the global allocator of the whole test program, so include it from
// exactly one source file of a program. Only the counting thread's allocations count: other
// threads (the clip library's worker synthesizing sounds) are not the frame's.
#include <cstdlib>
#include <new>

namespace fb::test {
inline thread_local bool countingAllocations = false;
inline thread_local int allocationCount = 0;

// Runs `fn` and returns how many allocations it made.
template <class Fn>
int AllocationsDuring(Fn&& fn) {
  allocationCount = 0;
  countingAllocations = true;
  fn();
  countingAllocations = false;
  return allocationCount;
}
}  // namespace fb::test

void* operator new(std::size_t size) {
  if (fb::test::countingAllocations) ++fb::test::allocationCount;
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
