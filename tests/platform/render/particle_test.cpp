// Particle simulation, headless: emission, lifetimes, scaled time, stop and clear, shapes,
// spaces, curves, reproducibility and the ready-made effects.
#include <gtest/gtest.h>

#include "platform/core/math_util.h"
#include "platform/render/particle_presets.h"
#include "platform/render/particle_system.h"
#include "render_fixture.h"

namespace fb::test {
namespace {

// Systems made here live on entities of the fixture's engine and change only through Run, which
// ticks that engine. TearDown drops the engine, so the raw pointers are not deleted.
class Particles : public RenderTest {
 protected:
  // A system that only emits what the test asks for.
  ParticleSystem* Make(glm::vec3 pos = glm::vec3(0)) {
    Entity* e = engine->CreateEntity("Particles");
    e->GetTransform().SetPosition(pos);
    ParticleSystem* ps = e->AddComponent<ParticleSystem>();
    ps->playOnEnable = false;
    ps->loop = false;
    ps->rateOverTime = 0;
    ps->startLifetime = 10.0f;
    return ps;
  }
  // Tests that check exact moments pass a dt of 0.125 or 0.25. Sums of these carry no rounding
  // error, so an age of 0.5 is reached exactly; the default 0.1 has no such property.
  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) engine->Tick(dt);
  }
};

TEST_F(Particles, BurstEmitsItsCountUpToTheMaximum) {
  struct Case {
    int burst, max, alive;
  } cases[] = {{25, 1000, 25}, {50, 20, 20}, {0, 10, 0}};
  for (const Case& k : cases) {
    ParticleSystem* ps = Make();
    ps->bursts = {{0.0f, k.burst}};
    ps->maxParticles = k.max;
    ps->Play();
    Run(1);
    EXPECT_EQ(ps->AliveCount(), k.alive) << "burst " << k.burst << " max " << k.max;
  }
}

TEST_F(Particles, ParticlesDieAfterTheirLifetime) {
  ParticleSystem* ps = Make();
  ps->startLifetime = 0.5f;
  // Emission ends at 0.25 s, so at age 0.375 only the live particles can account for IsPlaying
  // being true.
  ps->duration = 0.25f;
  ps->bursts = {{0.0f, 12}};
  ps->Play();
  // The emitting frame leaves the particles at age 0, so one frame plus three more give 0.375 and
  // the fifth brings 0.5. A particle is dead as soon as its age equals the lifetime.
  Run(1, 0.125f);
  EXPECT_EQ(ps->AliveCount(), 12);
  Run(3, 0.125f);  // age 0.375
  EXPECT_EQ(ps->AliveCount(), 12);
  EXPECT_TRUE(ps->IsPlaying());
  Run(1, 0.125f);  // age 0.5
  EXPECT_EQ(ps->AliveCount(), 0);
  EXPECT_FALSE(ps->IsPlaying()) << "nothing left to emit or show";
}

TEST_F(Particles, TimeScaleZeroFreezesTheSystem) {
  ParticleSystem* ps = Make();
  ps->startLifetime = 0.5f;
  ps->rateOverTime = 40;
  ps->loop = true;
  ps->gravityModifier = 1;
  ps->Play();
  Run(3);
  const int alive = ps->AliveCount();
  ASSERT_GT(alive, 0);
  const glm::vec3 pos = ps->Particles()[0].position;
  engine->GetTime().timeScale = 0;
  // Two seconds of frames are four lifetimes: unscaled time would have replaced every particle.
  // Nothing may move at all, so the position is compared exactly.
  Run(20);
  EXPECT_EQ(ps->AliveCount(), alive);
  EXPECT_EQ(ps->Particles()[0].position, pos);
  engine->GetTime().timeScale = 1;
  Run(10);
  EXPECT_NE(ps->Particles()[0].position, pos);
}

TEST_F(Particles, RateOverTimeEmitsEvenlyAndStopEndsEmission) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 8;
  ps->duration = 100;
  ps->Play();
  // 8 per second times 0.125 s is one particle a frame. The long duration leaves Stop as the only
  // thing that can end emission.
  Run(8, 0.125f);
  EXPECT_EQ(ps->AliveCount(), 8);
  ps->Stop();
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsPlaying()) << "live particles keep it playing";
  Run(8, 0.125f);
  EXPECT_EQ(ps->AliveCount(), 8);
  ps->Clear();
  EXPECT_EQ(ps->AliveCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, LoopingRepeatsBurstsEachCycle) {
  for (bool loop : {false, true}) {
    ParticleSystem* ps = Make();
    ps->duration = 0.5f;
    ps->loop = loop;
    ps->bursts = {{0.0f, 3}, {0.25f, 1}};
    ps->Play();
    Run(4, 0.25f);  // one second: cycles start at 0, 0.5 and 1.0
    // Looping fires 3 at 0, 1 at 0.25, 3 at 0.5, 1 at 0.75 and 3 at 1.0, which makes 11; the burst
    // due exactly at the last frame's time counts. A single pass gives 3 + 1.
    EXPECT_EQ(ps->AliveCount(), loop ? 3 + 1 + 3 + 1 + 3 : 4) << (loop ? "looping" : "one shot");
    EXPECT_EQ(ps->IsEmitting(), loop);
  }
}

TEST_F(Particles, PlayOnEnableUsesSettingsMadeAfterAddComponent) {
  Entity* e = engine->CreateEntity("Auto");
  ParticleSystem* ps = e->AddComponent<ParticleSystem>();
  // Set after AddComponent but before the first tick, so playback must not start inside
  // AddComponent. playOnEnable is left alone, which makes the test rely on its default being on.
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, 5}};
  Run(1);
  EXPECT_EQ(ps->AliveCount(), 5);
  Entity* f = engine->CreateEntity("Manual");
  ParticleSystem* off = f->AddComponent<ParticleSystem>();
  off->playOnEnable = false;
  Run(2);
  EXPECT_EQ(off->AliveCount(), 0);
  EXPECT_FALSE(off->IsPlaying());
}

TEST_F(Particles, ShapesEmitAlongTheEntityForward) {
  struct Case {
    ParticleShape shape;
    float angle;
    float minCos;  // smallest cosine allowed between a velocity and forward
    bool backwardsSeen;
  } cases[] = {
      {ParticleShape::Point, 0, 0.99999f, false},
      {ParticleShape::Cone, 30, std::cos(30 * DEG2RAD) - 1e-4f, false},
      {ParticleShape::Hemisphere, 0, -1e-4f, false},
      {ParticleShape::Sphere, 0, -1.0f, true},
  };
  for (const Case& k : cases) {
    ParticleSystem* ps = Make();
    ps->GetTransform().SetRotation(AngleAxis(90, {0, 1, 0}));  // forward is now +x
    const glm::vec3 fwd = ps->GetTransform().Forward();
    ps->shape = k.shape;
    ps->shapeAngle = k.angle;
    ps->startSpeed = 2.0f;
    ps->Emit(300);
    float lowest = 1;
    for (const Particle& p : ps->Particles()) lowest = std::min(lowest, glm::dot(glm::normalize(p.velocity), fwd));
    EXPECT_GE(lowest, k.minCos) << "shape " << static_cast<int>(k.shape);
    // Below -0.5 means more than 120 degrees away from forward. That is a quarter of all
    // directions, so 300 samples over a sphere are all but certain to include one, while the other
    // shapes must have none.
    EXPECT_EQ(lowest < -0.5f, k.backwardsSeen) << "shape " << static_cast<int>(k.shape);
  }
}

TEST_F(Particles, WorldSpaceParticlesStayWhenTheEmitterMovesLocalOnesFollow) {
  for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
    ParticleSystem* ps = Make({1, 0, 0});
    ps->simulationSpace = space;
    // Without speed only the emitter's move can shift the particle. It is emitted at (1, 0, 0) and
    // the move comes before the tick, so world space keeps x = 1, and local space, relative to the
    // entity, gives 5.
    ps->startSpeed = 0.0f;
    ps->shape = ParticleShape::Point;
    ps->Emit(1);
    ps->GetTransform().SetPosition({5, 0, 0});
    Run(1);
    glm::vec3 expected = space == SimulationSpace::World ? glm::vec3(1, 0, 0) : glm::vec3(5, 0, 0);
    EXPECT_NEAR(glm::distance(ps->WorldPosition(ps->Particles()[0]), expected), 0.0f, 1e-5f);
  }
}

TEST_F(Particles, ColourAndSizeFollowTheirCurvesAndGravityPulls) {
  ParticleSystem* ps = Make();
  ps->startLifetime = 1.0f;
  ps->startSize = 0.2f;
  ps->startSpeed = 0.0f;
  ps->startColor = Color(1, 0.5f, 0, 1);
  ps->colorOverLifetime = {Color(1, 1, 1, 1), Color(0, 1, 1, 0)};
  ps->sizeOverLifetimeStart = 1;
  ps->sizeOverLifetimeEnd = 3;
  ps->gravityModifier = 1;
  ps->Emit(1);
  // Emit came before the first tick, so all four frames count towards the age. At 0.5 the colour
  // factor is (0.5, 1, 1, 0.5), which times the start colour gives (0.5, 0.5, 0, 0.5); the size
  // factor is 2, and 0.2 * 2 = 0.4.
  Run(4, 0.125f);  // half its life
  const Particle& p = ps->Particles()[0];
  EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(p.size, 0.4f, 1e-4f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
}

TEST_F(Particles, SameSeedSameParticles) {
  auto positions = [](uint32_t seed) {
    EngineConfig cfg;
    cfg.seed = seed;
    // A fresh engine per call starts again from cfg.seed, so the second call does not depend on
    // what the first one used up.
    Engine e(cfg);
    ParticleSystem* ps = e.CreateEntity("P")->AddComponent<ParticleSystem>();
    ps->shape = ParticleShape::Sphere;
    ps->startSpeed = {1.0f, 4.0f};
    for (int i = 0; i < 10; ++i) e.Tick(0.05f);
    std::vector<glm::vec3> out;
    for (const Particle& p : ps->Particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(99), positions(99));
  // Also fails if nothing was emitted, since two empty vectors are equal.
  EXPECT_NE(positions(99), positions(100));
}

TEST_F(Particles, PresetsMakeOneShotEffects) {
  struct Case {
    const char* name;
    void (*configure)(ParticleSystem&);
    BlendMode blend;
    bool falls;
  } cases[] = {
      {"sparks", ConfigureSparks, BlendMode::Additive, true},
      {"body clash", ConfigureBodyClash, BlendMode::Additive, true},
      {"blood", ConfigureBloodSplash, BlendMode::Alpha, true},
      {"spawn puff", ConfigureSpawnPuff, BlendMode::Alpha, false},
      {"snowball", ConfigureSnowballBurst, BlendMode::Alpha, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Entity* e = engine->CreateEntity(k.name);
    ParticleSystem* ps = e->AddComponent<ParticleSystem>();
    k.configure(*ps);
    // The preset is applied before the first tick, so it has to turn playOnEnable off for the
    // count to stay at zero.
    Run(1, 0.02f);
    EXPECT_EQ(ps->AliveCount(), 0) << "waits for Play";
    ps->Play();
    Run(1, 0.02f);
    EXPECT_GT(ps->AliveCount(), 10);
    EXPECT_EQ(ps->blend, k.blend);
    EXPECT_EQ(ps->gravityModifier > 0, k.falls);
    Run(150, 0.02f);
    EXPECT_EQ(ps->AliveCount(), 0) << "over within three seconds";
    EXPECT_FALSE(ps->IsPlaying());
  }
}

}  // namespace
}  // namespace fb::test
