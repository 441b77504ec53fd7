/*
 * Drives the timed spawn attempts behind the concrete spawners. SetUp has to come before spawning
 * starts, since the search works on the bands it builds; BeginSpawning then lets Update count
 * down. At each expiry Update asks the subclass for a point and hands one that was found to its
 * SpawnAt.
 */
#include "spawning/grid_spawner.h"

#include "fx/game_object_pool.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/render/particle_system.h"
#include "spawning/spawn_grid.h"

namespace fb {

void GridSpawner::SetUp(float bandWidth) {
  Engine& e = GetEngine();
  gameController = FindGameSession(e);
  isSpawning = false;
  Entity* pool = e.Find(GameObjectPool::GAMEOBJECT_POOL_OBJECT_NAME);
  gameObjectPool = pool ? pool->GetComponent<GameObjectPool>() : nullptr;
  verticalGrid = BuildVerticalGrid(minZ, maxZ, bandWidth);
}

void GridSpawner::BeginSpawning(float interval) {
  isSpawning = true;
  // The next per-frame step makes the first attempt.
  spawnTimer = 0;
  spawnInterval = interval;
}

void GridSpawner::Update() {
  if (!isSpawning) return;
  spawnTimer -= GetEngine().GetTime().deltaTime;
  if (spawnTimer > 0) return;
  bool success = false;
  glm::vec3 point = FindSuitableInstantiationPoint(success);
  if (success) {
    SpawnAt(point);
    // The timer is set, not added to, so a late frame's overshoot is dropped: at -0.02 with an
    // interval of 2, the next attempt is still a full 2 s away.
    spawnTimer = spawnInterval;
  } else {
    spawnTimer = UNSUCCESFUL_INSTANTIATION_INTERVAL;
  }
}

glm::vec3 GridSpawner::SearchGrid(float height, bool& success) {
  return FindFreeBandPoint(verticalGrid, occupiedZ, minX, maxX, height, GetEngine().GetRandom(), candidates, success);
}

ParticleSystem* GridSpawner::PlaySpawnEffect(glm::vec3 position) {
  ParticleSystem* effect = gameObjectPool ? gameObjectPool->GetSpawnPSFromPool() : nullptr;
  if (effect) {
    effect->GetTransform().SetPosition({position.x, position.y + particleSystemHeightOffset, position.z});
    effect->Play();
  }
  return effect;
}

void GridSpawner::ReturnSpawnEffect(const Ref<ParticleSystem>& effect) {
  if (!effect) return;
  effect->Stop();
  // Switching the entity off is the whole hand-back; the pool itself is not called.
  effect->GetEntity().SetActive(false);
}

}  // namespace fb
