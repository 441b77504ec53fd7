/*
 * Fills in the public settings of a ParticleSystem for a set of one-burst effects. Each preset
 * first calls OneShot for the shared baseline, then sets its own shape, ranges, fades and forces.
 * Nothing is emitted here: the burst waits for Play and the simulation steps after it. Settings
 * that a preset does not assign, such as sortingOrder, keep the value they had.
 */
#include "platform/render/particle_presets.h"

#include "platform/render/particle_system.h"

namespace fb {

namespace {

// Replaces the whole burst list with one entry at time 0, which fires in the first step of
// positive length after Play. With a zero rate, duration only decides how long the system counts
// as emitting. Clearing playOnEnable also cancels an automatic start that is still pending,
// because Simulate checks the flag again.
void OneShot(ParticleSystem& ps, float duration, int burst, int maxParticles) {
  ps.loop = false;
  ps.playOnEnable = false;
  ps.duration = duration;
  ps.rateOverTime = 0;
  ps.bursts = {{0.0f, burst}};
  ps.maxParticles = maxParticles;
  ps.simulationSpace = SimulationSpace::World;
  ps.texture = nullptr;
}

}  // namespace

void ConfigureSparks(ParticleSystem& ps) {
  // Two full bursts of 40 fit under the cap of 80, so a second Play while the first sparks live
  // loses none.
  OneShot(ps, 0.1f, 40, 80);
  ps.shape = ParticleShape::Hemisphere;
  ps.shapeRadius = 0.03f;
  ps.startLifetime = {0.18f, 0.45f};
  ps.startSpeed = {5.0f, 11.0f};
  ps.startSize = {0.035f, 0.08f};
  ps.startColor = {Color(1.0f, 0.95f, 0.7f), Color(1.0f, 0.8f, 0.3f)};
  ps.colorOverLifetime = {Color(1, 1, 1, 1), Color(1.0f, 0.6f, 0.2f, 0.0f)};
  ps.sizeOverLifetimeStart = 1.0f;
  ps.sizeOverLifetimeEnd = 0.3f;
  ps.gravityModifier = 1.2f;
  ps.drag = 2.5f;
  ps.blend = BlendMode::Additive;
}

void ConfigureContactSparks(ParticleSystem& ps) {
  // The cap leaves room for 12 more: a replay while all 36 are alive emits 12 and drops the rest.
  OneShot(ps, 0.05f, 36, 48);
  ps.cosmeticRandom = true;
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.02f;
  ps.startLifetime = {0.15f, 0.35f};
  ps.startSpeed = {3.0f, 8.0f};
  ps.startSize = {0.07f, 0.15f};
  ps.startColor = {Color(1.0f, 0.86f, 0.2f), Color(1.0f, 0.55f, 0.05f)};
  ps.colorOverLifetime = {Color(1, 1, 1, 1), Color(0.9f, 0.35f, 0.05f, 0.0f)};
  // The factors multiply startSize, so the largest streak goes from 0.15 * 1.2 = 0.18 m down to
  // 0.03 m.
  ps.sizeOverLifetimeStart = 1.2f;
  ps.sizeOverLifetimeEnd = 0.2f;
  ps.gravityModifier = 0.8f;
  ps.drag = 3.0f;
  ps.blend = BlendMode::Alpha;
}

void ConfigureLandingChips(ParticleSystem& ps) {
  OneShot(ps, 0.05f, 22, 32);
  ps.cosmeticRandom = true;
  ps.shape = ParticleShape::Cone;
  // Measured from forward, so 70 degrees is a wide, flat spray; forward must point away from the
  // floor for the chips to skim along it.
  ps.shapeAngle = 70.0f;
  ps.shapeRadius = 0.3f;
  ps.startLifetime = {0.35f, 0.7f};
  ps.startSpeed = {1.2f, 3.0f};
  ps.startSize = {0.05f, 0.13f};
  ps.startColor = {Color(0.96f, 0.98f, 1.0f), Color(0.7f, 0.82f, 0.96f)};
  ps.colorOverLifetime = {Color(1, 1, 1, 1), Color(1, 1, 1, 0)};
  ps.sizeOverLifetimeStart = 1.0f;
  ps.sizeOverLifetimeEnd = 0.5f;
  ps.gravityModifier = 1.2f;
  ps.drag = 1.0f;
  ps.blend = BlendMode::Alpha;
}

void ConfigureBodyClash(ParticleSystem& ps) {
  OneShot(ps, 0.1f, 24, 48);
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.1f;
  ps.startLifetime = {0.25f, 0.5f};
  ps.startSpeed = {2.0f, 4.5f};
  ps.startSize = {0.08f, 0.16f};
  ps.startColor = {Color(1, 1, 1), Color(0.85f, 0.92f, 1.0f)};
  ps.colorOverLifetime = {Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0)};
  ps.sizeOverLifetimeStart = 1.0f;
  ps.sizeOverLifetimeEnd = 0.5f;
  ps.gravityModifier = 0.4f;
  ps.drag = 3.0f;
  ps.blend = BlendMode::Additive;
}

void ConfigureBloodSplash(ParticleSystem& ps) {
  OneShot(ps, 0.1f, 30, 60);
  ps.shape = ParticleShape::Cone;
  ps.shapeAngle = 35.0f;
  ps.shapeRadius = 0.05f;
  ps.startLifetime = {0.5f, 0.9f};
  ps.startSpeed = {2.0f, 5.0f};
  ps.startSize = {0.05f, 0.11f};
  ps.startColor = {Color(0.75f, 0.02f, 0.04f), Color(0.5f, 0.0f, 0.02f)};
  // Alpha ends at 0.6, so droplets are still visible when their lifetime removes them.
  ps.colorOverLifetime = {Color(1, 1, 1, 1), Color(1, 1, 1, 0.6f)};
  ps.sizeOverLifetimeStart = 1.0f;
  ps.sizeOverLifetimeEnd = 0.7f;
  ps.gravityModifier = 1.0f;
  ps.drag = 0.3f;
  ps.blend = BlendMode::Alpha;
}

void ConfigureSpawnPuff(ParticleSystem& ps) {
  OneShot(ps, 0.1f, 18, 32);
  ps.shape = ParticleShape::Hemisphere;
  ps.shapeRadius = 0.25f;
  ps.startLifetime = {0.6f, 0.9f};
  ps.startSpeed = {0.6f, 1.4f};
  ps.startSize = {0.35f, 0.6f};
  ps.startColor = {Color(1, 1, 1, 0.8f), Color(0.92f, 0.95f, 1.0f, 0.6f)};
  ps.colorOverLifetime = {Color(1, 1, 1, 1), Color(1, 1, 1, 0)};
  ps.sizeOverLifetimeStart = 0.6f;
  // The largest puff grows from 0.6 * 0.6 = 0.36 m to 0.6 * 2.2 = 1.32 m.
  ps.sizeOverLifetimeEnd = 2.2f;
  // Negative gravity lifts the puff, at about 0.49 m/s².
  ps.gravityModifier = -0.05f;
  ps.drag = 2.0f;
  ps.blend = BlendMode::Alpha;
}

void ConfigureSnowballBurst(ParticleSystem& ps) {
  OneShot(ps, 0.1f, 26, 52);
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.15f;
  ps.startLifetime = {0.6f, 1.1f};
  ps.startSpeed = {1.5f, 3.5f};
  ps.startSize = {0.06f, 0.14f};
  ps.startColor = {Color(1, 1, 1), Color(0.86f, 0.92f, 1.0f)};
  ps.colorOverLifetime = {Color(1, 1, 1, 1), Color(1, 1, 1, 0)};
  ps.sizeOverLifetimeStart = 1.0f;
  ps.sizeOverLifetimeEnd = 0.6f;
  ps.gravityModifier = 1.0f;
  ps.drag = 0.5f;
  ps.blend = BlendMode::Alpha;
}

}  // namespace fb
