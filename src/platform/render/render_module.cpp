#include "platform/render/render_module.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"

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
void RenderModule::Register(TrailRenderer* t) { AddOnce(trails_, t); }
void RenderModule::Unregister(TrailRenderer* t) { RemoveKeepOrder(trails_, t); }

void RenderModule::OnRender() {
  stats_ = {};
  const float dt = engine_.GetTime().deltaTime;
  for (ParticleSystem* ps : particles_)
    if (ps->IsActiveAndEnabled()) ps->Simulate(dt);
  drew_ = gl_->Render(stats_, scale_, UiInPicture());
}

void RenderModule::OnFrameEnd() {
  lines_.clear();
  if (drew_) gl_->FinishFrame(stats_);
}

bool RenderModule::UiInPicture() const { return fixedScale_ <= 0 && scale_ < MIN_RENDER_SCALE; }

glm::vec2 RenderModule::UiScale() const { return gl_->UiScale(); }

void RenderModule::SetRenderScale(float scale) {
  fixedScale_ = scale > 0 ? std::clamp(scale, MIN_RENDER_SCALE, 1.0f) : 0.0f;
  scale_ = fixedScale_ > 0 ? fixedScale_ : 1.0f;
  smoothingPaused_ = false;
  frameCount_ = 0;
  step_ = 0;
  exploring_ = false;
  std::fill(std::begin(measured_), std::end(measured_), 0.0f);
}

float RenderModule::LowestAutomaticScale() const {
  const float pixels =
      static_cast<float>(std::max(engine_.screenSize.x, 1)) * static_cast<float>(std::max(engine_.screenSize.y, 1));
  return std::clamp(std::sqrt(MIN_AUTOMATIC_PIXELS / pixels), MIN_AUTOMATIC_SCALE, MIN_RENDER_SCALE);
}

void RenderModule::SetStep(int step) {
  step_ = step;
  scale_ = std::max(LowestAutomaticScale(), std::pow(SCALE_STEP, static_cast<float>(step)));
  if (scale_ > 0.99f) scale_ = 1.0f;
  frameCount_ = 0;
}

void RenderModule::ReportFrameTime(float seconds) {
  frameTimes_[nextFrameSlot_] = seconds;
  nextFrameSlot_ = (nextFrameSlot_ + 1) % FRAME_HISTORY;
  ++frameCount_;
  if (fixedScale_ > 0) return;
  if (engine_.screenSize != pacedScreen_) {
    // Another window size: what was measured at the old one says nothing here.
    pacedScreen_ = engine_.screenSize;
    std::fill(std::begin(measured_), std::end(measured_), 0.0f);
    exploring_ = false;
    SetStep(std::min(step_, LowestStep()));
    return;
  }
  if (frameCount_ < FRAME_HISTORY) return;
  // The median of the last frames, so one slow frame (a scene load) moves nothing, and the
  // 95th percentile, so the scale is not raised into frames that stall.
  float sorted[FRAME_HISTORY];
  std::copy(std::begin(frameTimes_), std::end(frameTimes_), sorted);
  std::sort(sorted, sorted + FRAME_HISTORY);
  const float typical = sorted[FRAME_HISTORY / 2];
  const float slow = sorted[(FRAME_HISTORY - 1) * 95 / 100];
  const int rate = engine_.targetFrameRate > 0 ? engine_.targetFrameRate : 60;
  const float budget = 1.0f / static_cast<float>(rate);
  if (PaceSmoothing(typical, budget)) return;
  measured_[step_] = typical;
  // While frames run long the scale steps down, measuring each step; where they fit the budget,
  // or at the lowest step, it settles on the quickest step measured, full size first on a tie:
  // stretching a smaller picture costs something of its own, which on a big screen drawn in
  // software can outweigh the pixels saved, so a lower scale stays only if it was measured to pay.
  // A step changes the pixels drawn by about 28 %, so the two thresholds cannot chase each other;
  // going up waits longer, as a frame drawn too big shows more than one drawn small.
  // Once settled, the steps below are tried again only after a while (the load may change).
  const bool lower = step_ < LowestStep();
  const bool retry = lower && (frameCount_ >= 16 * FRAME_HISTORY || !(measured_[step_ + 1] > 0));
  if (typical > 0.92f * budget && lower && (exploring_ || retry)) {
    if (!exploring_) {
      std::fill(std::begin(measured_), std::end(measured_), 0.0f);
      measured_[step_] = typical;
      exploring_ = true;
    }
    SetStep(step_ + 1);
  } else if (exploring_) {
    exploring_ = false;
    int best = 0;
    while (best < step_ && !(measured_[best] > 0)) ++best;
    for (int i = best + 1; i <= step_; ++i)
      if (measured_[i] > 0 && measured_[i] < PAYING_SHARE * measured_[best]) best = i;
    SetStep(best);
  } else if (typical < 0.6f * budget && slow < budget && step_ > 0 && frameCount_ >= 4 * FRAME_HISTORY) {
    SetStep(step_ - 1);
  }
}

int RenderModule::LowestStep() const {
  const float lowest = LowestAutomaticScale();
  int step = 0;
  while (step + 1 < MAX_STEPS && std::pow(SCALE_STEP, static_cast<float>(step)) > lowest + 0.001f) ++step;
  return step;
}

bool RenderModule::PaceSmoothing(float typical, float budget) {
  if (!antiAliasing_) return false;
  if (!smoothingPaused_ && typical > 0.92f * budget) {
    smoothingPaused_ = true;
  } else if (smoothingPaused_ && scale_ >= 1.0f && typical < 0.6f * budget && frameCount_ >= 4 * FRAME_HISTORY) {
    smoothingPaused_ = false;
  } else {
    return false;
  }
  frameCount_ = 0;
  return true;
}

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
