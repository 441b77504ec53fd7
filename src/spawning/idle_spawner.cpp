#include "spawning/idle_spawner.h"

#include <algorithm>

#include "fighter/stickman_general_controller.h"
#include "fx/game_object_pool.h"
#include "game/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/render/particle_system.h"
#include "spawning/spawn_grid.h"

namespace fb {

void IdleSpawner::Awake() {
  Engine& e = GetEngine();
  Entity* gc = e.Find(GameController::GAME_CONTROLLER_OBJECT_NAME);
  gameController = gc ? gc->GetComponent<GameController>() : nullptr;
  isSpawning = false;
  currentlySpawned.clear();
  Entity* pool = e.Find(GameObjectPool::GAMEOBJECT_POOL_OBJECT_NAME);
  gameObjectPool = pool ? pool->GetComponent<GameObjectPool>() : nullptr;
  verticalGrid = BuildVerticalGrid(minZ, maxZ, snowmanZBounds);
}

void IdleSpawner::SetPlayer(StickmanGeneralController* _player) {
  player = _player;
  if (_player) SetPlayerEntity(&_player->GetEntity());
}

void IdleSpawner::SetPlayerEntity(Entity* playerEntity) {
  if (playerEntity) currentlySpawned.push_back(Ref<Entity>(playerEntity));
}

void IdleSpawner::StartSpawning() {
  isSpawning = true;
  spawnTimer = 0;
  spawnInterval = IDLE_SPAWN_INTERVAL;
}

bool IdleSpawner::SetDead(Entity* dead) {
  auto it = std::find_if(currentlySpawned.begin(), currentlySpawned.end(),
                         [dead](const Ref<Entity>& r) { return dead && r.Get() == dead; });
  if (it == currentlySpawned.end()) return false;
  currentlySpawned.erase(it);
  return true;
}

glm::vec3 IdleSpawner::FindSuitableInstantiationPoint(bool& success) {
  std::erase_if(currentlySpawned, [](const Ref<Entity>& r) { return !r; });
  occupiedZ.clear();
  for (auto& s : currentlySpawned) occupiedZ.push_back(s->GetTransform().Position().z);
  return FindFreeBandPoint(verticalGrid, occupiedZ, minX, maxX, SPAWN_HEIGHT, GetEngine().GetRandom(), candidates,
                           success);
}

void IdleSpawner::Update() {
  if (!isSpawning) return;
  spawnTimer -= GetEngine().GetTime().deltaTime;
  if (spawnTimer > 0) return;
  bool success = false;
  glm::vec3 point = FindSuitableInstantiationPoint(success);
  if (success) {
    StartRoutine(SpawnSnowball(point));
    spawnTimer = spawnInterval;
  } else {
    spawnTimer = UNSUCCESFUL_INSTANTIATION_INTERVAL;
  }
}

Routine IdleSpawner::SpawnSnowball(glm::vec3 position) {
  Ref<ParticleSystem> effect = gameObjectPool ? gameObjectPool->GetSpawnPSFromPool() : nullptr;
  if (effect) {
    effect->GetTransform().SetPosition({position.x, position.y + particleSystemHeightOffset, position.z});
    effect->Play();
  }
  if (snowballPrefab) {
    Entity* snowball = GetEngine().Instantiate(snowballPrefab, position, glm::quat(1, 0, 0, 0));
    currentlySpawned.push_back(Ref<Entity>(snowball));
  }
  co_await WaitSeconds{SPAWN_PS_DURATION};
  if (effect) {
    effect->Stop();
    effect->GetEntity().SetActive(false);
  }
}

}  // namespace fb
