#pragma once
// Timed routines as C++20 coroutines. A component starts a routine with StartRoutine; its
// first step runs at once, inside that call. It may then `co_await NextFrame{}` (resumed in the
// next frame) or `co_await WaitSeconds{s}` (resumed in the first frame at which s seconds of
// scaled time have passed since the wait began; never in the same frame). Resumption happens
// in the routine phase of the frame, after every Update. A routine ends with its last step,
// when stopped, or when its component's entity is deactivated or destroyed: its frame is then
// destroyed without being resumed. The scheduler owns every coroutine frame.
//
// Write routines as member functions returning fb::Routine; they may capture `this` because
// they never outlive their component.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace fb {

class Component;
class RoutineScheduler;
struct Time;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  int64_t resumeFrame = 0;
  double resumeTime = 0;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

// A weak handle to a running routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
  }
  std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

// Resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume once `seconds` of scaled time have passed (at the earliest in the next frame).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const RoutineHandle& h);
  void StopAllFor(Component* owner);
  // The routine phase of a frame: resumes every routine whose wait has elapsed.
  void ResumeDue();
  size_t ActiveCount() const;

  const Time& GetTime() const { return time_; }

 private:
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  void Compact();

  const Time& time_;
  std::vector<std::shared_ptr<RoutineState>> states_;
  size_t finishedCount_ = 0;
};

}  // namespace fb
