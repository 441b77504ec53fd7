// The CPU cost of a rendered frame in a fight-sized scene: 40 stickmen of 20 primitives each
// and 200 live particles, drawn offscreen at the phone's resolution. The GL is finished
// outside the timed part, so the figure is what the frame costs to prepare and submit.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/math_util.h"
#include "platform/render/camera.h"
#include "platform/render/gl_surface.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_module.h"

namespace {

using namespace fb;

void Part(Engine& engine, Entity* root, PrimitiveType type, glm::vec3 pos, glm::vec3 scale,
          const std::shared_ptr<Material>& m) {
  Entity* e = engine.CreateEntity("Part", root);
  e->GetTransform().SetLocalPosition(pos);
  e->GetTransform().SetLocalScale(scale);
  e->AddComponent<MeshRenderer>(Mesh::Primitive(type), m);
}

// 20 primitives: head, neck, chest, belly, pelvis, shoulders, arms, hands, legs, feet, sword.
void Stickman(Engine& engine, glm::vec3 pos, const std::shared_ptr<Material>& body, const std::shared_ptr<Material>& blade) {
  Entity* root = engine.CreateEntity("Stickman");
  root->GetTransform().SetPosition(pos);
  Part(engine, root, PrimitiveType::Sphere, {0, 1.62f, 0}, glm::vec3(0.3f), body);
  Part(engine, root, PrimitiveType::Capsule, {0, 1.45f, 0}, {0.08f, 0.05f, 0.08f}, body);
  Part(engine, root, PrimitiveType::Capsule, {0, 1.25f, 0}, {0.22f, 0.15f, 0.2f}, body);
  Part(engine, root, PrimitiveType::Capsule, {0, 1.0f, 0}, {0.2f, 0.12f, 0.18f}, body);
  Part(engine, root, PrimitiveType::Sphere, {0, 0.85f, 0}, glm::vec3(0.22f), body);
  for (float s : {-1.0f, 1.0f}) {
    Part(engine, root, PrimitiveType::Sphere, {s * 0.18f, 1.35f, 0}, glm::vec3(0.12f), body);
    Part(engine, root, PrimitiveType::Capsule, {s * 0.28f, 1.2f, 0}, {0.16f, 0.16f, 0.16f}, body);
    Part(engine, root, PrimitiveType::Capsule, {s * 0.34f, 0.95f, 0}, {0.16f, 0.15f, 0.16f}, body);
    Part(engine, root, PrimitiveType::Sphere, {s * 0.36f, 0.8f, 0}, glm::vec3(0.1f), body);
    Part(engine, root, PrimitiveType::Capsule, {s * 0.12f, 0.62f, 0}, {0.18f, 0.2f, 0.18f}, body);
    Part(engine, root, PrimitiveType::Capsule, {s * 0.14f, 0.24f, 0}, {0.16f, 0.2f, 0.16f}, body);
    Part(engine, root, PrimitiveType::Sphere, {s * 0.14f, 0.04f, 0.05f}, {0.12f, 0.08f, 0.2f}, body);
  }
  Part(engine, root, PrimitiveType::Box, {0.4f, 1.0f, 0.6f}, {0.04f, 0.08f, 0.9f}, blade);
}

struct Scene {
  std::unique_ptr<Engine> engine;
  RenderModule* render;
};

Scene Build() {
  Scene s;
  EngineConfig cfg;
  cfg.seed = 3;
  s.engine = std::make_unique<Engine>(cfg);
  Engine& e = *s.engine;
  e.screenSize = {540, 1170};
  s.render = &RenderModule::Install(e);
  s.render->SetSky(Material::MakeSkyGradient(Color::Hex(0x7fb2e6), Color::Hex(0xdcebf7), Color::Hex(0x9fb7cc)));
  Entity* cam = e.CreateEntity("Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 9, -14});
  cam->GetTransform().LookAt({0, 0, 2});
  cam->AddComponent<Camera>()->fieldOfView = 60;
  Entity* floor = e.CreateEntity("Floor");
  floor->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Plane), Material::Create(Color::Hex(0xeaf4fb)));
  auto blade = Material::Create(Color(0.85f, 0.9f, 1.0f));
  for (int i = 0; i < 40; ++i) {
    auto body = Material::Create(Color(0.2f + 0.02f * i, 0.2f, 0.25f));
    Stickman(e, {-4.5f + (i % 8) * 1.3f, 0, -3 + (i / 8) * 1.6f}, body, blade);
  }
  for (int k = 0; k < 2; ++k) {
    Entity* fx = e.CreateEntity("Fx");
    fx->GetTransform().SetPosition({k ? 2.0f : -2.0f, 1.2f, 0});
    ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
    ps->maxParticles = 100;
    ps->rateOverTime = 400;
    ps->startLifetime = 100.0f;  // every particle stays: a steady 200
    ps->startSpeed = 0.3f;
    ps->drag = 1;
    ps->shape = ParticleShape::Sphere;
  }
  for (int i = 0; i < 60; ++i) e.Tick(1.0f / 60);
  return s;
}

// Times `frame(scene)` on an offscreen GL surface, or skips saying why there is none.
template <class Frame>
void TimeRenderedFrames(benchmark::State& state, Frame&& frame) {
  std::string err;
  auto surface = GlSurface::Create(540, 1170, &err);
  if (!surface) {
    state.SkipWithError(("no OpenGL 3.3 context: " + err).c_str());
    return;
  }
  Scene s = Build();
  for (auto _ : state) frame(s);
  state.counters["drawCalls"] = s.render->Stats().drawCalls;
  state.counters["triangles"] = s.render->Stats().triangles;
  state.counters["particles"] = s.render->Stats().particles;
}

void BM_RenderedFrame(benchmark::State& state) {
  TimeRenderedFrames(state, [&](Scene& s) {
    s.engine->Tick(1.0f / 60);
    state.PauseTiming();
    s.render->Finish();
    state.ResumeTiming();
  });
}
BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond);

// The same frame with the GL work finished inside the timing (llvmpipe rasterises on the CPU).
void BM_RenderedFrameWithRaster(benchmark::State& state) {
  TimeRenderedFrames(state, [](Scene& s) {
    s.engine->Tick(1.0f / 60);
    s.render->Finish();
  });
}
BENCHMARK(BM_RenderedFrameWithRaster)->Unit(benchmark::kMillisecond);

// Headless: the frame without a context (particle simulation and bookkeeping only).
void BM_HeadlessFrame(benchmark::State& state) {
  Scene s = Build();
  for (auto _ : state) s.engine->Tick(1.0f / 60);
  state.counters["particles"] = 200;
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
