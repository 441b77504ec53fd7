#pragma once
// Drops snowballs into the idle arena at a steady interval, each into a band of the spawn grid
// that neither the player nor another snowball occupies, and remembers which snowballs are
// still its own so each one pays at most once.
#include <vector>

#include "platform/core/entity_template.h"
#include "platform/core/routine.h"
#include "spawning/grid_spawner.h"

namespace fb {

class Entity;

class IdleSpawner : public GridSpawner {
 public:
  static constexpr const char* IDLE_SPAWNER_OBJECT_NAME = "IdleSpawner";
  static constexpr float SPAWN_HEIGHT = 10.6f;
  static constexpr float IDLE_SPAWN_INTERVAL = 2.0f;

  // Template values (the idle level sets its own; the grid bounds are GridSpawner's).
  float snowmanZBounds = 2.0f;
  TemplateRef snowballPrefab;

  void Awake() override;

  // Takes the player's entity into the blocking list. The player's entity is given rather
  // than read from the controller so that tests need no stickman.
  void SetPlayer(StickmanGeneralController* _player) override;
  void SetPlayerEntity(Entity* playerEntity);
  void StartSpawning() override;
  // True when `dead` was still one of the spawner's snowballs.
  bool SetDead(Entity* dead);
  bool SnowballDead(Entity* snowball) override { return SetDead(snowball); }
  glm::vec3 FindSuitableInstantiationPoint(bool& success) override;
  Routine SpawnSnowball(glm::vec3 position);

  const std::vector<Ref<Entity>>& CurrentlySpawned() const { return currentlySpawned; }

 protected:
  void SpawnAt(glm::vec3 point) override { StartRoutine(SpawnSnowball(point)); }

 private:
  std::vector<Ref<Entity>> currentlySpawned;
};

}  // namespace fb
