#pragma once
// Test helpers for engine-level tests: an engine with a fixed frame step, and probe
// components and modules that record every call into one shared journal.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace fb::test {

struct Journal {
  std::vector<std::string> calls;
  void Add(const std::string& s) { calls.push_back(s); }
  void Clear() { calls.clear(); }
  // Calls that begin with `prefix`.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
};

// Records every hook as "<name>.<Hook>".
class Probe : public Component {
 public:
  Probe(Journal& j, std::string name) : j_(j), name_(std::move(name)) {}
  void Awake() override { j_.Add(name_ + ".Awake"); }
  void OnEnable() override { j_.Add(name_ + ".OnEnable"); }
  void Start() override { j_.Add(name_ + ".Start"); }
  void Update() override { j_.Add(name_ + ".Update"); }
  void LateUpdate() override { j_.Add(name_ + ".LateUpdate"); }
  void FixedUpdate() override { j_.Add(name_ + ".FixedUpdate"); }
  void OnGUI() override { j_.Add(name_ + ".OnGUI"); }
  void OnApplicationPause(bool p) override { j_.Add(name_ + (p ? ".Pause" : ".Resume")); }
  void OnApplicationFocus(bool f) override { j_.Add(name_ + (f ? ".Focus" : ".Blur")); }
  void OnApplicationQuit() override { j_.Add(name_ + ".Quit"); }
  void OnDisable() override { j_.Add(name_ + ".OnDisable"); }
  void OnDestroy() override { j_.Add(name_ + ".OnDestroy"); }

  Journal& j_;
  std::string name_;
};

// Records the module hooks as "module.<Hook>" and hosts the GUI pass.
class ProbeModule : public EngineModule {
 public:
  explicit ProbeModule(Journal& j) : j_(j) {}
  void OnFrameBegin() override { j_.Add("module.FrameBegin"); }
  void OnPhysicsStep(float) override {
    steps++;
    j_.Add("module.PhysicsStep");
  }
  void OnRender() override { j_.Add("module.Render"); }
  bool HostsGui() const override { return true; }
  void OnGuiBegin() override { j_.Add("module.GuiBegin"); }
  void OnGuiEnd() override { j_.Add("module.GuiEnd"); }
  void OnFrameEnd() override { j_.Add("module.FrameEnd"); }
  int steps = 0;
  Journal& j_;
};

// Steps an engine with a fixed frame time.
inline void Frames(Engine& e, int n, float dt = 0.02f) {
  for (int i = 0; i < n; ++i) e.Tick(dt);
}

}  // namespace fb::test
