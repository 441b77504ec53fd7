#pragma once
// Ready-made particle effects for the fight. Each sets up a ParticleSystem for one-shot use
// (no loop, no play on enable): place the entity, point its forward where the effect should
// go and call Play(). Sizes suit stickmen about 1.8 m tall.
namespace fb {

class ParticleSystem;

// Bright yellow-white sparks, additive, fast, falling: two blades clashing in a parry.
void ConfigureSparks(ParticleSystem& ps);
// Short hot streaks flung every way from one point: where two blades met in a parry. Drawn by
// alpha in a deep yellow and orange, so they read on white snow as well as on dark walls.
void ConfigureContactSparks(ParticleSystem& ps);
// Flakes of snow and ice kicked up along the floor: a body landing on the ice.
void ConfigureLandingChips(ParticleSystem& ps);
// A wider, slower, whiter burst: two bodies colliding.
void ConfigureBodyClash(ParticleSystem& ps);
// Red droplets thrown forward, falling under gravity: a hit.
void ConfigureBloodSplash(ParticleSystem& ps);
// A soft white puff that swells and fades: a fighter appearing.
void ConfigureSpawnPuff(ParticleSystem& ps);
// White chunks scattering and falling: a snowball cut or burst.
void ConfigureSnowballBurst(ParticleSystem& ps);

}  // namespace fb
