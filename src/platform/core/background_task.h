#pragma once
// A piece of work started now and finished by the time its task is destroyed: on a thread of
// its own where the build has threads, at once on the calling thread in the web build, which
// has none (a browser page without cross-origin isolation cannot share memory with workers).
// Callers write the same code for both; HAS_THREADS tells code that splits work for threads
// whether splitting pays. The task's owner destroys it on the thread that made it.
#include <functional>
#include <thread>
#include <utility>

namespace fb {

#ifdef __EMSCRIPTEN__
inline constexpr bool HAS_THREADS = false;
#else
inline constexpr bool HAS_THREADS = true;
#endif

class BackgroundTask {
 public:
  explicit BackgroundTask(std::function<void()> work) {
    if constexpr (HAS_THREADS)
      thread_ = std::thread(std::move(work));
    else
      work();
  }
  ~BackgroundTask() {
    if (thread_.joinable()) thread_.join();
  }
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

 private:
  std::thread thread_;
};

}  // namespace fb
