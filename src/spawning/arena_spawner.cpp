#include "spawning/arena_spawner.h"

#include <algorithm>
#include <iterator>

#include "fighter/stickman_general_controller.h"
#include "fx/game_object_pool.h"
#include "game/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/render/particle_system.h"
#include "spawning/spawn_grid.h"

namespace fb {

void ArenaSpawner::Awake() {
  Engine& e = GetEngine();
  Entity* gc = e.Find(GameController::GAME_CONTROLLER_OBJECT_NAME);
  gameController = gc ? gc->GetComponent<GameController>() : nullptr;
  isSpawning = false;
  currentlySpawned.clear();
  Entity* pool = e.Find(GameObjectPool::GAMEOBJECT_POOL_OBJECT_NAME);
  gameObjectPool = pool ? pool->GetComponent<GameObjectPool>() : nullptr;
  verticalGrid = BuildVerticalGrid(minZ, maxZ, stickmanZBounds);
}

void ArenaSpawner::SetPlayer(StickmanGeneralController* _player) {
  player = _player;
  if (_player) currentlySpawned.push_back(Ref<StickmanGeneralController>(_player));
}

void ArenaSpawner::StartSpawning() {
  isSpawning = true;
  spawnTimer = 0;
  spawnInterval = SPAWN_INTERVAL_SCHEDULE[0].interval;
  StartRoutine(ChangeSpawnInterval());
}

void ArenaSpawner::SetDead(StickmanGeneralController* dead) {
  std::erase_if(currentlySpawned, [dead](const Ref<StickmanGeneralController>& r) { return r.Get() == dead; });
}

glm::vec3 ArenaSpawner::FindSuitableInstantiationPoint(bool& success) {
  std::erase_if(currentlySpawned, [](const Ref<StickmanGeneralController>& r) { return !r; });
  occupiedZ.clear();
  for (auto& s : currentlySpawned) occupiedZ.push_back(s->GetTransform().Position().z);
  return FindFreeBandPoint(verticalGrid, occupiedZ, minX, maxX, SPAWN_HEIGHT, GetEngine().GetRandom(), candidates,
                           success);
}

void ArenaSpawner::Update() {
  if (!isSpawning) return;
  spawnTimer -= GetEngine().GetTime().deltaTime;
  if (spawnTimer > 0) return;
  bool success = false;
  glm::vec3 point = FindSuitableInstantiationPoint(success);
  if (success) {
    StartRoutine(SpawnRandom(point));
    spawnTimer = spawnInterval;
  } else {
    spawnTimer = UNSUCCESFUL_INSTANTIATION_INTERVAL;
  }
}

Routine ArenaSpawner::ChangeSpawnInterval() {
  for (size_t i = 1; i < std::size(SPAWN_INTERVAL_SCHEDULE); ++i) {
    co_await WaitSeconds{SPAWN_INTERVAL_SCHEDULE[i].after - SPAWN_INTERVAL_SCHEDULE[i - 1].after};
    spawnInterval = SPAWN_INTERVAL_SCHEDULE[i].interval;
  }
}

Routine ArenaSpawner::SpawnRandom(glm::vec3 position) {
  Ref<ParticleSystem> effect = gameObjectPool ? gameObjectPool->GetSpawnPSFromPool() : nullptr;
  if (effect) {
    effect->GetTransform().SetPosition({position.x, position.y + particleSystemHeightOffset, position.z});
    effect->Play();
  }
  if (!characterPrefabs.empty()) {
    int index = GetEngine().GetRandom().Range(0, static_cast<int>(characterPrefabs.size()));
    const TemplateRef& prefab = characterPrefabs[static_cast<size_t>(index)];
    if (prefab) {
      Entity* enemy = GetEngine().Instantiate(prefab, position, glm::quat(1, 0, 0, 0));
      if (auto* sgc = enemy->GetComponent<StickmanGeneralController>()) {
        sgc->Player = player;
        sgc->IsPlayer = false;
        currentlySpawned.push_back(Ref<StickmanGeneralController>(sgc));
      }
    }
  }
  co_await WaitSeconds{SPAWN_PS_DURATION};
  if (effect) {
    effect->Stop();
    effect->GetEntity().SetActive(false);
  }
}

}  // namespace fb
