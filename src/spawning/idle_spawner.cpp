/*
 * Keeps one list of the entities that block bands, the player's as well as the snowballs'.
 * SetPlayerEntity and SpawnSnowball add to it, SetDead takes entries out, and each search works
 * from what is left.
 */
#include "spawning/idle_spawner.h"

#include <algorithm>

#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/render/particle_system.h"

namespace fb {

void IdleSpawner::Awake() {
  // The player has to be given after this, or its entry is lost and its band counts as free.
  currentlySpawned.clear();
  SetUp(snowmanZBounds);
}

void IdleSpawner::SetPlayer(StickmanGeneralController* _player) {
  player = _player;
  if (_player) SetPlayerEntity(&_player->GetEntity());
}

void IdleSpawner::SetPlayerEntity(Entity* playerEntity) {
  if (playerEntity) currentlySpawned.push_back(Ref<Entity>(playerEntity));
}

// No schedule: the interval stays the same for the whole round.
void IdleSpawner::StartSpawning() { BeginSpawning(IDLE_SPAWN_INTERVAL); }

bool IdleSpawner::SetDead(Entity* dead) {
  // The null test keeps a null argument from matching an entry whose entity is gone.
  auto it = std::find_if(currentlySpawned.begin(), currentlySpawned.end(),
                         [dead](const Ref<Entity>& r) { return dead && r.Get() == dead; });
  if (it == currentlySpawned.end()) return false;
  currentlySpawned.erase(it);
  return true;
}

glm::vec3 IdleSpawner::FindSuitableInstantiationPoint(bool& success) {
  return SearchFreeBand(currentlySpawned, SPAWN_HEIGHT, success);
}

Routine IdleSpawner::SpawnSnowball(glm::vec3 position) {
  Ref<ParticleSystem> effect = PlaySpawnEffect(position);
  if (snowballPrefab) {
    // Falls from the spawn height under the physics.
    Entity* snowball = GetEngine().Instantiate(snowballPrefab, position, glm::quat(1, 0, 0, 0));
    // Listed before the wait, so the next search already sees this ball.
    currentlySpawned.push_back(Ref<Entity>(snowball));
  }
  co_await WaitSeconds{SPAWN_PS_DURATION};
  ReturnSpawnEffect(effect);
}

}  // namespace fb
