/*
 * Brings random enemies into the arena while tracking the fighters present. SetPlayer and
 * SpawnRandom add to that list and SetDead takes from it, and the search for a free spawn point
 * works against it. The player has to be set before enemies appear, since each one is handed the
 * pointer when it spawns.
 */
#include "spawning/arena_spawner.h"

#include <algorithm>
#include <iterator>

#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/render/particle_system.h"
#include "spawning/spawn_grid.h"

namespace fb {

void ArenaSpawner::Awake() {
  currentlySpawned.clear();
  SetUp(stickmanZBounds);
}

void ArenaSpawner::SetPlayer(StickmanGeneralController* _player) {
  player = _player;
  if (_player) currentlySpawned.push_back(Ref<StickmanGeneralController>(_player));
}

void ArenaSpawner::StartSpawning() {
  // The first schedule entry applies at once; the routine started next handles the later ones.
  BeginSpawning(SPAWN_INTERVAL_SCHEDULE[0].interval);
  StartRoutine(ChangeSpawnInterval());
}

void ArenaSpawner::SetDead(StickmanGeneralController* dead) {
  std::erase_if(currentlySpawned, [dead](const Ref<StickmanGeneralController>& r) { return r.Get() == dead; });
}

glm::vec3 ArenaSpawner::FindSuitableInstantiationPoint(bool& success) {
  return SearchFreeBand(currentlySpawned, SPAWN_HEIGHT, success);
}

Routine ArenaSpawner::ChangeSpawnInterval() {
  for (size_t i = 1; i < std::size(SPAWN_INTERVAL_SCHEDULE); ++i) {
    // The schedule's times count from the start of spawning, so each wait is the difference
    // between neighbouring entries.
    co_await WaitSeconds{SPAWN_INTERVAL_SCHEDULE[i].after - SPAWN_INTERVAL_SCHEDULE[i - 1].after};
    spawnInterval = SPAWN_INTERVAL_SCHEDULE[i].interval;
  }
}

Routine ArenaSpawner::SpawnRandom(glm::vec3 position) {
  Ref<ParticleSystem> effect = PlaySpawnEffect(position);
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
  // The enemy is there at once; the puff only plays out.
  co_await WaitSeconds{SPAWN_PS_DURATION};
  // Reached even if no enemy was created, so the effect is given back in every case.
  ReturnSpawnEffect(effect);
}

}  // namespace fb
