#pragma once
// Seven pools of particle-effect entities made in advance, so a hit only activates an entity
// that already exists. An effect is free while its entity is inactive; the requester (or, for
// the short clash, spark, chip and blood effects, the effect itself) deactivates it when it is done.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/entity_template.h"
#include "platform/core/ref.h"

namespace fb {

class ParticleSystem;

class GameObjectPool : public Component {
 public:
  static constexpr const char* GAMEOBJECT_POOL_OBJECT_NAME = "GameObjectPool";
  static constexpr float PARRY_CLASH_PS_DURATION = 0.5f;
  static constexpr float BODY_CLASH_PS_DURATION = 0.5f;
  static constexpr float BLOOD_SPLASH_PS_DURATION = 0.5f;
  static constexpr float SPAWN_PS_DURATION = 1.0f;
  static constexpr float SNOWBALL_SLICE_PS_DURATION = 1.0f;
  static constexpr float PARRY_SPARK_PS_DURATION = 0.4f;
  static constexpr float LANDING_CHIPS_PS_DURATION = 0.8f;

  glm::vec3 farStoragePosition{-100, -100, -100};

  TemplateRef parryClashPS_Prefab;
  int parryClashPSPool_Size = 0;
  TemplateRef bodyClashPS_Prefab;
  int bodyClashPSPool_Size = 0;
  TemplateRef bloodSplashPS_Prefab;
  int bloodSplashPS_Size = 0;
  TemplateRef spawnPS_Prefab;
  int spawnPS_Size = 0;
  TemplateRef snowballSlicePS_Prefab;
  int snowballSlicePS_Size = 0;
  // Sparks where two blades meet, and chips where a body lands.
  TemplateRef parrySparkPS_Prefab;
  int parrySparkPS_Size = 0;
  TemplateRef landingChipsPS_Prefab;
  int landingChipsPS_Size = 0;

  void Start() override;

  ParticleSystem* GetParryClashPSFromPool();
  ParticleSystem* GetBodyClashPSFromPool();
  ParticleSystem* GetBloodSplashPSFromPool();
  ParticleSystem* GetSpawnPSFromPool();
  ParticleSystem* GetSnowballSlicePSFromPool();
  ParticleSystem* GetParrySparkPSFromPool();
  ParticleSystem* GetLandingChipsPSFromPool();

  const std::vector<Ref<ParticleSystem>>& ParryClashPool() const { return parryClashPS; }
  const std::vector<Ref<ParticleSystem>>& BodyClashPool() const { return bodyClashPS; }
  const std::vector<Ref<ParticleSystem>>& BloodSplashPool() const { return bloodSplashPS; }
  const std::vector<Ref<ParticleSystem>>& SpawnPool() const { return spawnPS; }
  const std::vector<Ref<ParticleSystem>>& SnowballSlicePool() const { return snowballSlicePS; }
  const std::vector<Ref<ParticleSystem>>& ParrySparkPool() const { return parrySparkPS; }
  const std::vector<Ref<ParticleSystem>>& LandingChipsPool() const { return landingChipsPS; }

  // The pool by itself, for any component type: fills, takes the lowest free one, grows.
  template <class T>
  static void Fill(Engine& engine, std::vector<Ref<T>>& pool, const TemplateRef& prefab, int size,
                   glm::vec3 position, glm::quat rotation);
  template <class T>
  static T* Take(Engine& engine, std::vector<Ref<T>>& pool, const TemplateRef& prefab, glm::vec3 position);

 private:
  std::vector<Ref<ParticleSystem>> parryClashPS;
  std::vector<Ref<ParticleSystem>> bodyClashPS;
  std::vector<Ref<ParticleSystem>> bloodSplashPS;
  std::vector<Ref<ParticleSystem>> spawnPS;
  std::vector<Ref<ParticleSystem>> snowballSlicePS;
  std::vector<Ref<ParticleSystem>> parrySparkPS;
  std::vector<Ref<ParticleSystem>> landingChipsPS;
};

}  // namespace fb

#include "fx/game_object_pool_impl.h"
