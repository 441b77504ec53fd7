// Frame overhead of the entity runtime and the routine scheduler.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

struct Mover : fb::Component {
  void Update() override { GetTransform().SetLocalPosition(GetTransform().LocalPosition() + glm::vec3(0.001f)); }
};
struct Spinner : fb::Component {
  float angle = 0;
  void FixedUpdate() override { angle += 0.1f; }
};
struct Watcher : fb::Component {
  int n = 0;
  void LateUpdate() override { n++; }
};

// One tick runs before the loop, so first-frame work stays out of the timing. The counter is a
// plain constant, 2000 entities times 3 components, and has to change together with the loop.
void BM_FrameWith2000Entities(benchmark::State& state) {
  fb::Engine engine;
  for (int i = 0; i < 2000; ++i) {
    fb::Entity* e = engine.CreateEntity("e");
    e->AddComponent<Mover>();
    e->AddComponent<Spinner>();
    e->AddComponent<Watcher>();
  }
  engine.Tick(1.0f / 120);
  for (auto _ : state) engine.Tick(1.0f / 120);
  state.counters["components"] = 6000;
}
BENCHMARK(BM_FrameWith2000Entities);

struct Looper : fb::Component {
  // Never finishes, so a started routine is still waiting after a tick and the next tick has it to
  // resume.
  fb::Routine Loop() {
    for (;;) co_await fb::NextFrame{};
  }
};

void BM_Resume10000Routines(benchmark::State& state) {
  fb::Engine engine;
  fb::Entity* e = engine.CreateEntity("r");
  Looper* l = e->AddComponent<Looper>();
  // Each Loop() call creates a separate coroutine, so a single component carries all 10000.
  for (int i = 0; i < 10000; ++i) l->StartRoutine(l->Loop());
  for (auto _ : state) engine.Tick(1.0f / 120);
  state.counters["routines"] = 10000;
}
BENCHMARK(BM_Resume10000Routines);

}  // namespace
