#pragma once
// The engine's clock. All values are seconds. Scaled time runs at `timeScale` (0 allowed,
// which freezes scaled time, physics and scaled waits); unscaled time follows the real frame
// times. A frame's real time is clamped to `maximumDeltaTime` before scaling, so a stall
// never produces a burst of physics steps. Physics steps are taken from an accumulator of
// scaled time in steps of `fixedDeltaTime`, which may be changed at any moment (the next step
// uses the new length). A hold (a hit-stop) asks the windowed run loop to keep the frame just
// drawn on screen for a stretch of real time before the next frame starts: the world simply
// waits, so no frame, physics step or input event is added or shifted, and a replay or a
// headless run (which never wait) plays exactly the same.
#include <cstdint>

namespace fb {

struct Time {
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;

  float deltaTime = 0;          // scaled time of this frame
  float unscaledDeltaTime = 0;  // real time of this frame (clamped)
  double time = 0;              // scaled time at the start of this frame
  double unscaledTime = 0;
  double fixedTime = 0;         // scaled time of the physics steps taken so far
  int64_t frameCount = -1;      // index of the current frame, 0 for the first
  bool inFixedStep = false;
  float pendingHold = 0;        // real seconds the run loop is asked to wait
  int stepsThisFrame = 0;

  // What a component reads as "this frame's time": the step length inside a physics step,
  // the scaled frame time otherwise.
  float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
  // Asks for a hold of `seconds` after this frame (the longest of a frame's requests stands).
  void Hold(float seconds) { pendingHold = pendingHold > seconds ? pendingHold : seconds; }
  // The hold asked for since the last call, which clears it (the run loop's).
  float TakeHold() {
    const float h = pendingHold;
    pendingHold = 0;
    return h;
  }
};

}  // namespace fb
