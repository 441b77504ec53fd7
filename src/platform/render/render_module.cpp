/*
 * Holds the lists of enabled cameras, renderers and particle systems and runs the rendering phase
 * over them. OnRender resets the counts, steps the particles, then hands over to GlRenderer;
 * OnFrameEnd discards the debug lines. The lists are plain pointers that own nothing, so a
 * component has to unregister before it is destroyed.
 */
#include "platform/render/render_module.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace fb {

namespace {

// Registering twice has no effect; a duplicate particle system would otherwise be simulated twice
// per frame.
template <class T>
void AddOnce(std::vector<T*>& v, T* p) {
  if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}

// Erases instead of swapping with the last, so the rest keep their registration order. An unknown
// pointer is ignored.
template <class T>
void RemoveKeepOrder(std::vector<T*>& v, T* p) {
  auto it = std::find(v.begin(), v.end(), p);
  if (it != v.end()) v.erase(it);
}

}  // namespace

RenderModule::RenderModule(Engine& engine) : engine_(engine), gl_(std::make_unique<GlRenderer>(*this)) {
  lines_.reserve(256);
}

// Defined here because the header only forward-declares GlRenderer, and unique_ptr needs the full
// type to delete it.
RenderModule::~RenderModule() = default;

RenderModule& RenderModule::Install(Engine& engine) {
  if (auto* rm = engine.GetModule<RenderModule>()) return *rm;
  return *engine.AddModule<RenderModule>(engine);
}

void RenderModule::SetLight(glm::vec3 direction, Color color, float intensity) {
  float len = glm::length(direction);
  // A zero vector has no direction, and dividing by its length would give NaNs.
  FB_ASSERT(len > 0, "the light needs a direction");
  lightDirection_ = direction / len;
  lightColor_ = color;
  lightIntensity_ = intensity;
}

void RenderModule::SetAmbient(Color color) { ambient_ = color; }

void RenderModule::AddDebugLine(const DebugLine& line) { lines_.push_back(line); }

void RenderModule::Register(Camera* c) { AddOnce(cameras_, c); }
void RenderModule::Unregister(Camera* c) { RemoveKeepOrder(cameras_, c); }
void RenderModule::Register(MeshRenderer* r) { AddOnce(meshes_, r); }
void RenderModule::Unregister(MeshRenderer* r) { RemoveKeepOrder(meshes_, r); }
void RenderModule::Register(SpriteRenderer* r) { AddOnce(sprites_, r); }
void RenderModule::Unregister(SpriteRenderer* r) { RemoveKeepOrder(sprites_, r); }
void RenderModule::Register(ParticleSystem* p) { AddOnce(particles_, p); }
void RenderModule::Unregister(ParticleSystem* p) { RemoveKeepOrder(particles_, p); }

void RenderModule::OnRender() {
  stats_ = {};
  const float dt = engine_.GetTime().deltaTime;
  for (ParticleSystem* ps : particles_)
    if (ps->IsActiveAndEnabled()) ps->Simulate(dt);
  // Runs after the simulation so the picture shows this frame's particles.
  drew_ = gl_->Render(stats_);
}

void RenderModule::OnFrameEnd() { lines_.clear(); }

void RenderModule::Finish() const {
  // GL calls need a current context, which headless runs lack.
  if (SDL_GL_GetCurrentContext()) glFinish();
}

bool RenderModule::ReadPixels(int* width, int* height, std::vector<uint8_t>* rgba) const {
  if (!SDL_GL_GetCurrentContext()) return false;
  int w = engine_.screenSize.x, h = engine_.screenSize.y;
  // On either early return the caller's outputs are left untouched.
  if (w <= 0 || h <= 0) return false;
  rgba->resize(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
  // GL's rows run bottom to top; image rows top to bottom.
  const size_t row = static_cast<size_t>(w) * 4;
  // Swaps rows pairwise from the outside in; with an odd height the middle row stays, so 5 rows
  // need 2 swaps.
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(rgba->begin() + y * row, rgba->begin() + (y + 1) * row, rgba->begin() + (h - 1 - y) * row);
  *width = w;
  *height = h;
  return true;
}

}  // namespace fb
