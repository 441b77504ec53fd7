/*
 * Runs the life of particles: Play resets the cycle, Simulate ages and moves the live ones and
 * then emits new ones, and EmitOne draws each particle's start values. Emission and life are
 * tracked apart, so a stopped system still counts as playing until its last particle dies. The cap
 * is enforced in EmitOne, which drops whatever goes beyond it.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/math_util.h"
#include "platform/render/render_module.h"

namespace fb {

namespace {
constexpr float GRAVITY = 9.81f;
}

void ParticleSystem::Play() {
  FB_ASSERT(maxParticles >= 0, "maxParticles must not be negative");
  if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(maxParticles);
  // Bursts are visited in time order (an insertion sort: no allocation, few entries).
  for (size_t i = 1; i < bursts.size(); ++i)
    for (size_t j = i; j > 0 && bursts[j].time < bursts[j - 1].time; --j) std::swap(bursts[j], bursts[j - 1]);
  // An explicit Play replaces the deferred one, or the next step would restart the cycle.
  pendingPlay_ = false;
  time_ = 0;
  rateCarry_ = 0;
  nextBurst_ = 0;
  emitting_ = true;
  playing_ = true;
}

void ParticleSystem::Stop() {
  pendingPlay_ = false;
  emitting_ = false;
  playing_ = !particles_.empty();
}

void ParticleSystem::Clear() {
  particles_.clear();
  // With no particles left, only ongoing emission keeps the system playing.
  playing_ = emitting_;
}

void ParticleSystem::Emit(int count) {
  if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(maxParticles);
  for (int i = 0; i < count; ++i) EmitOne();
  playing_ = emitting_ || !particles_.empty();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // One generator for every cosmetic effect of the process, seeded once.
  static Random cosmetic(0x5eed);
  Random& rnd = cosmeticRandom ? cosmetic : GetEngine().GetRandom();
  glm::vec3 pos(0), dir(0, 0, 1);
  switch (shape) {
    case ParticleShape::Point:
      break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere:
      dir = rnd.OnUnitSphere();
      if (shape == ParticleShape::Hemisphere) dir.z = std::abs(dir.z);
      // The cube root spreads the points evenly through the volume: a draw of 0.125 gives half the
      // radius, which encloses an eighth of the sphere.
      pos = dir * (shapeRadius * std::cbrt(rnd.Value()));
      break;
    case ParticleShape::Cone: {
      float cosMax = std::cos(std::clamp(shapeAngle, 0.0f, 180.0f) * DEG2RAD);
      // Drawing the cosine, not the angle, covers the cone's cap evenly instead of crowding its
      // axis.
      float cosT = rnd.Range(cosMax, 1.0f);
      float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
      float phi = rnd.Range(0.0f, 6.2831853f);
      dir = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
      // The square root does the same for the disc's area: a draw of 0.25 lands at half the
      // radius.
      float r = shapeRadius * std::sqrt(rnd.Value());
      float phi2 = rnd.Range(0.0f, 6.2831853f);
      pos = {r * std::cos(phi2), r * std::sin(phi2), 0};
      break;
    }
  }
  Particle p;
  float speed = rnd.Range(startSpeed.min, startSpeed.max);
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = GetTransform();
    // World particles take the entity's pose once, here; moving the entity later leaves them
    // alone.
    glm::quat q = t.Rotation();
    p.position = t.Position() + q * pos;
    p.velocity = q * dir * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  // The floor keeps age / lifetime from dividing by zero.
  p.lifetime = std::max(1e-4f, rnd.Range(startLifetime.min, startLifetime.max));
  p.startSize = rnd.Range(startSize.min, startSize.max);
  p.startColor = Lerp(startColor.min, startColor.max, rnd.Value());
  // Colour and size are set now because a new particle is drawn before Simulate first updates it.
  Color g = colorOverLifetime.Evaluate(0);
  p.color = {p.startColor.r * g.r, p.startColor.g * g.g, p.startColor.b * g.b, p.startColor.a * g.a};
  p.size = p.startSize * sizeOverLifetimeStart;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (pendingPlay_ && playOnEnable) Play();
  pendingPlay_ = false;
  // A frozen frame can still start the cycle above, but it moves and emits nothing.
  if (dt <= 0) return;
  // Age and move the live particles first, so those emitted below start this frame at age 0.
  glm::vec3 gravity(0, -GRAVITY * gravityModifier, 0);
  // Turned into the entity's frame so that particles fall down the world even when the entity is
  // tilted.
  if (simulationSpace == SimulationSpace::Local) gravity = GetTransform().InverseTransformDirection(gravity);
  // With drag 2.5, a 0.1 s step keeps 0.75 of the velocity; the clamp stops a long step from
  // reversing it.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and the index stays put, so it is updated too. Order is
      // not preserved.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    float t = p.age / p.lifetime;
    Color g = colorOverLifetime.Evaluate(t);
    p.color = {p.startColor.r * g.r, p.startColor.g * g.g, p.startColor.b * g.b, p.startColor.a * g.a};
    p.size = p.startSize * (sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * t);
    ++i;
  }

  if (emitting_) {
    float before = time_;
    time_ += dt;
    // A cycle may end inside this step: emit up to its end, then wrap (or stop).
    while (emitting_) {
      float end = std::min(time_, duration);
      float span = end - before;
      if (span > 0 && rateOverTime > 0) {
        // Fractions carry over between steps: at 10 per second and 60 steps a second, about every
        // sixth step emits one.
        rateCarry_ += rateOverTime * span;
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= n;
        for (int k = 0; k < n; ++k) EmitOne();
      }
      // A burst exactly at the end of the cycle still fires before the wrap; one set later than
      // duration does not.
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end) {
        for (int k = 0; k < bursts[nextBurst_].count; ++k) EmitOne();
        ++nextBurst_;
      }
      if (time_ < duration) break;
      // A duration of zero stops even a looping system, since subtracting it would never end this
      // loop.
      if (!loop || duration <= 0) {
        emitting_ = false;
        time_ = duration;
        break;
      }
      // With duration 1, a step from 0.9 to 1.2 emits for 0.1 s, wraps to 0.2, then emits for 0.2
      // s with the bursts rearmed.
      time_ -= duration;
      before = 0;
      nextBurst_ = 0;
    }
  }
  playing_ = emitting_ || !particles_.empty();
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == SimulationSpace::World) return p.position;
  const Transform& t = GetTransform();
  // Applies rotation and position but not the entity's scale.
  return t.Position() + t.Rotation() * p.position;
}

void ParticleSystem::OnEnable() {
  RenderModule::Install(GetEngine()).Register(this);
  // Deferred to the first simulation step, so that settings made right after AddComponent
  // (including playOnEnable itself) apply.
  pendingPlay_ = playOnEnable;
}

void ParticleSystem::OnDisable() {
  if (auto* rm = GetEngine().GetModule<RenderModule>()) rm->Unregister(this);
  // Must precede Clear, which copies this flag into playing_.
  emitting_ = false;
  Clear();
}

}  // namespace fb
