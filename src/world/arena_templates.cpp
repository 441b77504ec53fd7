#include "world/arena_templates.h"

#include "fx/audio_player.h"
#include "fx/effect_auto_release.h"
#include "fx/game_object_pool.h"
#include "platform/core/engine.h"
#include "platform/render/particle_presets.h"
#include "platform/render/particle_system.h"

namespace fb {

namespace {
TemplateRef EffectTemplate(const char* name, void (*configure)(ParticleSystem&), float selfRelease) {
  return MakeTemplate(name, [configure, selfRelease](Entity& root) {
    configure(*root.AddComponent<ParticleSystem>());
    // The clash and blood effects are never handed back by their requesters.
    if (selfRelease > 0) root.AddComponent<EffectAutoRelease>(selfRelease);
  });
}

// Snow dust rising round the feet of an arrival. Round rather than the preset's dome: the
// pool stands its puffs turned about x and the ones it grows unturned, and a round puff looks
// the same both ways.
void ConfigureArrivalPuff(ParticleSystem& ps) {
  ConfigureSpawnPuff(ps);
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.35f;
  ps.bursts = {{0.0f, 30}};
  ps.maxParticles = 48;
  ps.startSize = {0.45f, 0.8f};
  ps.gravityModifier = -0.12f;
}

// Chunks of snow thrown out of a cut, big and blue-shaded enough to read against the ice.
void ConfigureCutBurst(ParticleSystem& ps) {
  ConfigureSnowballBurst(ps);
  ps.shapeRadius = 0.3f;
  ps.bursts = {{0.0f, 48}};
  ps.maxParticles = 64;
  ps.startSpeed = {2.0f, 4.5f};
  ps.startSize = {0.16f, 0.32f};
  ps.startColor = {Color(0.97f, 0.98f, 1.0f), Color(0.74f, 0.84f, 0.98f)};
}
}  // namespace

TemplateRef MakeParryClashTemplate() {
  return EffectTemplate("ParryClashPS", ConfigureSparks, GameObjectPool::PARRY_CLASH_PS_DURATION);
}
TemplateRef MakeBodyClashTemplate() {
  return EffectTemplate("BodyClashPS", ConfigureBodyClash, GameObjectPool::BODY_CLASH_PS_DURATION);
}
TemplateRef MakeBloodSplashTemplate() {
  return EffectTemplate("BloodSplashPS", ConfigureBloodSplash, GameObjectPool::BLOOD_SPLASH_PS_DURATION);
}
TemplateRef MakeSpawnPuffTemplate() { return EffectTemplate("SpawnPS", ConfigureArrivalPuff, 0); }
TemplateRef MakeSnowballBurstTemplate() { return EffectTemplate("SnowballSlicePS", ConfigureCutBurst, 0); }
TemplateRef MakeParrySparkTemplate() {
  return EffectTemplate("ParrySparkPS", ConfigureContactSparks, GameObjectPool::PARRY_SPARK_PS_DURATION);
}
TemplateRef MakeLandingChipsTemplate() {
  return EffectTemplate("LandingChipsPS", ConfigureLandingChips, GameObjectPool::LANDING_CHIPS_PS_DURATION);
}

GameObjectPool& CreateGameObjectPool(Engine& engine) {
  Entity* e = engine.CreateEntity(GameObjectPool::GAMEOBJECT_POOL_OBJECT_NAME);
  auto* pool = e->AddComponent<GameObjectPool>();
  pool->parryClashPS_Prefab = MakeParryClashTemplate();
  pool->parryClashPSPool_Size = PARRY_CLASH_POOL_SIZE;
  pool->bodyClashPS_Prefab = MakeBodyClashTemplate();
  pool->bodyClashPSPool_Size = BODY_CLASH_POOL_SIZE;
  pool->bloodSplashPS_Prefab = MakeBloodSplashTemplate();
  pool->bloodSplashPS_Size = BLOOD_SPLASH_POOL_SIZE;
  pool->spawnPS_Prefab = MakeSpawnPuffTemplate();
  pool->spawnPS_Size = SPAWN_POOL_SIZE;
  pool->snowballSlicePS_Prefab = MakeSnowballBurstTemplate();
  pool->snowballSlicePS_Size = SNOWBALL_SLICE_POOL_SIZE;
  pool->parrySparkPS_Prefab = MakeParrySparkTemplate();
  pool->parrySparkPS_Size = PARRY_SPARK_POOL_SIZE;
  pool->landingChipsPS_Prefab = MakeLandingChipsTemplate();
  pool->landingChipsPS_Size = LANDING_CHIPS_POOL_SIZE;
  return *pool;
}

AudioPlayer& CreateAudioPlayer(Engine& engine) {
  return *engine.CreateEntity(AudioPlayer::AUDIO_PLAYER_OBJECT_NAME)->AddComponent<AudioPlayer>();
}

}  // namespace fb
