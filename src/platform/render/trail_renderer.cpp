/*
 * LateUpdate appends the edge's world position to a ring, then drops samples from the oldest end
 * once they outlive `lifetime`. Expiry runs even when not emitting, which is how a stopped ribbon
 * drains away.
 */
#include "platform/render/trail_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/render_module.h"

namespace fb {

void TrailRenderer::SetEmitting(bool on) {
  if (on && !emitting_) {
    // A new stroke never joins the last one's tail.
    Clear();
    emitting_ = true;
    Record();
    return;
  }
  // The closing sample ends the ribbon where the edge stands now, not where the last LateUpdate
  // saw it.
  if (!on && emitting_) Record();
  emitting_ = on;
}

float TrailRenderer::Age(const Sample& s) const { return static_cast<float>(GetEngine().GetTime().time - s.time); }

void TrailRenderer::Record() {
  const Transform& t = GetTransform();
  const double now = GetEngine().GetTime().time;
  // A frozen clock adds nothing: the ribbon would fold onto one edge.
  if (count_ > 0 && SampleAt(count_ - 1).time >= now) {
    Sample& last = samples_[(first_ + count_ - 1) % MAX_SAMPLES];
    last.a = t.TransformPoint(localA);
    last.b = t.TransformPoint(localB);
    return;
  }
  // A full ring gives up its oldest slot: with first_ 5 and count_ 48, first_ becomes 6 and count_
  // 47, so the new sample lands in (6 + 47) % 48 = 5.
  if (count_ == MAX_SAMPLES) {
    first_ = (first_ + 1) % MAX_SAMPLES;
    --count_;
  }
  samples_[(first_ + count_) % MAX_SAMPLES] = {t.TransformPoint(localA), t.TransformPoint(localB), now};
  ++count_;
}

void TrailRenderer::LateUpdate() {
  if (emitting_) Record();
  while (count_ > 0 && Age(SampleAt(0)) > lifetime) {
    first_ = (first_ + 1) % MAX_SAMPLES;
    --count_;
  }
}

void TrailRenderer::OnEnable() { RenderModule::Install(GetEngine()).Register(this); }

void TrailRenderer::OnDisable() {
  emitting_ = false;
  Clear();
  if (auto* rm = GetEngine().GetModule<RenderModule>()) rm->Unregister(this);
}

}  // namespace fb
