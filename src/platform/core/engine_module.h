#pragma once
// Engine modules: the facilities (physics, rendering, sound, UI, debug GUI, outside services)
// that plug into the frame and the app events at fixed points. The Engine owns its modules and destroys them after every
// entity is gone, so components may unregister from a module in OnDestroy.
namespace fb {

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // After input is read, before the start phase.
  virtual void OnFrameBegin() {}
  // One world step of `h` seconds, after every FixedUpdate of that step; contact and trigger
  // events are delivered from here.
  virtual void OnPhysicsStep(float /*h*/) {}
  // The rendering phase.
  virtual void OnRender() {}
  // A module that hosts the debug GUI opens its frame here; OnGUI hooks run between the two.
  virtual bool HostsGui() const { return false; }
  virtual void OnGuiBegin() {}
  virtual void OnGuiEnd() {}
  // After deferred destruction and any scene load.
  virtual void OnFrameEnd() {}
  // The app was paused (minimised) or resumed, after the components' OnApplicationPause.
  virtual void OnAppPause(bool /*paused*/) {}
};

}  // namespace fb
