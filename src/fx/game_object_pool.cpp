/*
 * Stocks seven effect pools and lends out their particle systems. Start fills each vector through
 * Fill, and each getter passes the same vector and template to Take, which wakes an inactive
 * effect or instantiates another when all are busy. Start must run before the first request, since
 * Fill clears the vector and would drop effects grown earlier.
 */
#include "fx/game_object_pool.h"

#include "platform/core/math_util.h"
#include "platform/render/particle_system.h"

namespace fb {

void GameObjectPool::Start() {
  // Overwrites any value the field held before Start.
  farStoragePosition = glm::vec3(-100, -100, -100);
  Engine& e = GetEngine();
  const glm::quat none(1, 0, 0, 0);
  // Spawn and slice effects stand turned up from the floor.
  const glm::quat upright = AngleAxis(90.0f, {1, 0, 0});
  Fill(e, parryClashPS, parryClashPS_Prefab, parryClashPSPool_Size, farStoragePosition, none);
  Fill(e, bodyClashPS, bodyClashPS_Prefab, bodyClashPSPool_Size, farStoragePosition, none);
  Fill(e, bloodSplashPS, bloodSplashPS_Prefab, bloodSplashPS_Size, farStoragePosition, none);
  Fill(e, spawnPS, spawnPS_Prefab, spawnPS_Size, farStoragePosition, upright);
  Fill(e, snowballSlicePS, snowballSlicePS_Prefab, snowballSlicePS_Size, farStoragePosition, upright);
  Fill(e, parrySparkPS, parrySparkPS_Prefab, parrySparkPS_Size, farStoragePosition, none);
  // The chips' cone points up off the ice.
  Fill(e, landingChipsPS, landingChipsPS_Prefab, landingChipsPS_Size, farStoragePosition, AngleAxis(-90.0f, {1, 0, 0}));
}

// Returns null when no effect is free and the template is unset. Take does not move a reused
// effect, so the caller has to place it.
ParticleSystem* GameObjectPool::GetParryClashPSFromPool() {
  return Take(GetEngine(), parryClashPS, parryClashPS_Prefab, farStoragePosition);
}
ParticleSystem* GameObjectPool::GetBodyClashPSFromPool() {
  return Take(GetEngine(), bodyClashPS, bodyClashPS_Prefab, farStoragePosition);
}
ParticleSystem* GameObjectPool::GetBloodSplashPSFromPool() {
  return Take(GetEngine(), bloodSplashPS, bloodSplashPS_Prefab, farStoragePosition);
}
// With spawnPS_Size 2, a third simultaneous request grows the pool to 3 for good.
ParticleSystem* GameObjectPool::GetSpawnPSFromPool() {
  return Take(GetEngine(), spawnPS, spawnPS_Prefab, farStoragePosition);
}
ParticleSystem* GameObjectPool::GetSnowballSlicePSFromPool() {
  return Take(GetEngine(), snowballSlicePS, snowballSlicePS_Prefab, farStoragePosition);
}
ParticleSystem* GameObjectPool::GetParrySparkPSFromPool() {
  return Take(GetEngine(), parrySparkPS, parrySparkPS_Prefab, farStoragePosition);
}
ParticleSystem* GameObjectPool::GetLandingChipsPSFromPool() {
  return Take(GetEngine(), landingChipsPS, landingChipsPS_Prefab, farStoragePosition);
}

}  // namespace fb
