#pragma once
// Particle system component: emits billboard particles from a shape along the entity's
// forward, moves them with their velocity, gravity and drag, fades their colour and size
// over their life, and lets the renderer draw them as camera-facing quads. Times are in
// seconds of scaled game time (time scale 0 freezes the system); distances in metres, speeds
// in metres per second. The RenderModule simulates every playing system once per frame in
// its rendering phase, also in headless runs. Random draws come from the engine's Random,
// so a seeded run emits the same particles every time. Particle storage is reserved up to
// `maxParticles` on Play; simulation does not allocate.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace fb {

class Texture;

struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}
  constexpr FloatRange(float a, float b) : min(a), max(b) {}
};

struct ColorRange {
  Color min = Color::White(), max = Color::White();
  constexpr ColorRange() = default;
  constexpr ColorRange(Color c) : min(c), max(c) {}
  constexpr ColorRange(Color a, Color b) : min(a), max(b) {}
};

// Two keys, multiplied with the start colour over the particle's life (alpha included).
struct ColorGradient {
  Color start = Color::White(), end = Color::White();
  Color Evaluate(float t) const { return Lerp(start, end, t); }
};

enum class ParticleShape {
  Point,       // every particle from the origin, straight along forward
  Sphere,      // from inside a sphere of `shapeRadius`, outwards in every direction
  Hemisphere,  // like Sphere, only the forward half
  Cone,        // within `shapeAngle` degrees of forward, from a disc of `shapeRadius`
};

enum class SimulationSpace { Local, World };

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 0;
};

struct Particle {
  glm::vec3 position{0};  // world, or local to the entity in Local space
  glm::vec3 velocity{0};
  Color startColor;
  float startSize = 0;
  float age = 0;
  float lifetime = 1;
  Color color;             // this frame's, after the gradient
  float size = 0;          // this frame's, after the size curve
};

class ParticleSystem : public Component {
 public:
  float duration = 1.0f;
  bool loop = true;
  bool playOnEnable = true;  // starts playing at the first frame after it is enabled
  int maxParticles = 1000;

  float rateOverTime = 10.0f;  // particles per second while playing
  std::vector<ParticleBurst> bursts;

  FloatRange startLifetime{1.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{0.1f};
  ColorRange startColor;
  float gravityModifier = 0;   // times 9.81 m/s² downwards
  float drag = 0;              // velocity lost per second, as a fraction
  ColorGradient colorOverLifetime;
  float sizeOverLifetimeStart = 1.0f, sizeOverLifetimeEnd = 1.0f;

  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;    // cone half-angle, degrees
  float shapeRadius = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::World;

  BlendMode blend = BlendMode::Additive;  // Alpha or Additive
  std::shared_ptr<Texture> texture;       // null: the soft dot
  int sortingOrder = 0;
  // Draws from a generator of the effects' own instead of the engine's: an effect that is
  // there for the look alone then changes no seeded round, replay or recording.
  bool cosmeticRandom = false;

  // Starts a new cycle (bursts again from time 0); live particles stay.
  void Play();
  // Ends emission; live particles finish their lives.
  void Stop();
  // Removes every live particle (emission state unchanged).
  void Clear();
  // Emitting or still has live particles.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  int AliveCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Emits `count` particles now, whether playing or not (up to maxParticles).
  void Emit(int count);
  // Seconds into the current cycle.
  float CycleTime() const { return time_; }

  // One step of `dt` seconds (the RenderModule calls this each frame).
  void Simulate(float dt);
  // World position of a particle (converts Local space).
  glm::vec3 WorldPosition(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitOne();
  std::vector<Particle> particles_;
  float time_ = 0;
  float rateCarry_ = 0;
  size_t nextBurst_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool pendingPlay_ = false;
};

}  // namespace fb
