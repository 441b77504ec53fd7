#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace fb {

namespace {
// Scaled time is a sum of float frame times; allow for rounding so that 0.5 s of waiting in
// steps of 0.1 s resumes after the fifth step and not the sixth.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineState* s = h.promise().state;
  const Time& t = s->scheduler->GetTime();
  s->resumeFrame = t.frameCount + 1;
  s->resumeTime = 0;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineState* s = h.promise().state;
  const Time& t = s->scheduler->GetTime();
  s->resumeFrame = t.frameCount + 1;
  // Time::time is the scaled time at the start of the frame; during a frame nothing else
  // has passed yet, so the wait is measured from there.
  s->resumeTime = t.time + seconds;
}

RoutineScheduler::~RoutineScheduler() {
  // Components may already be gone at this point; do not touch them.
  for (auto& s : states_) {
    s->owner = nullptr;
    if (!s->finished) Finish(*s);
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  FB_ASSERT(state->handle, "StartRoutine given an empty routine");
  state->owner = owner;
  state->scheduler = this;
  state->handle.promise().state = state.get();
  if (owner) owner->routineCount_++;
  states_.push_back(state);
  RoutineHandle handle(state);
  Resume(*state);
  return handle;
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.stopped || s.handle.done()) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.finished) return;
  s.finished = true;
  s.stopped = true;
  if (s.handle) s.handle.destroy();
  s.handle = {};
  if (s.owner) s.owner->routineCount_--;
  s.owner = nullptr;
  finishedCount_++;
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
  auto s = h.Lock();
  if (!s || s->finished) return;
  s->stopped = true;
  // A routine that stops itself is finished when it next suspends.
  if (!s->running) Finish(*s);
}

void RoutineScheduler::StopAllFor(Component* owner) {
  if (!owner || owner->routineCount_ == 0) return;
  for (size_t i = 0; i < states_.size(); ++i) {
    RoutineState& s = *states_[i];
    if (s.owner != owner || s.finished) continue;
    s.stopped = true;
    if (!s.running) Finish(s);
  }
}

void RoutineScheduler::ResumeDue() {
  // Routines started during this phase are appended; they are not due before the next
  // frame, so iterating over the count at entry is enough.
  const size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *states_[i];
    if (s.finished || s.stopped || s.running) continue;
    if (time_.frameCount < s.resumeFrame) continue;
    if (time_.time + TIME_EPSILON < s.resumeTime) continue;
    Resume(*states_[i]);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (finishedCount_ == 0) return;
  std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
  finishedCount_ = 0;
}

size_t RoutineScheduler::ActiveCount() const {
  size_t n = 0;
  for (auto& s : states_)
    if (!s->finished) n++;
  return n;
}

}  // namespace fb
