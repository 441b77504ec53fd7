#pragma once
// Drops snowballs into the idle arena at a steady interval, each into a band of the spawn grid
// that neither the player nor another snowball occupies, and remembers which snowballs are
// still its own so each one pays at most once.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/entity_template.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "spawning/float_range.h"

namespace fb {

class Entity;
class GameController;
class GameObjectPool;
class StickmanGeneralController;

class IdleSpawner : public Component {
 public:
  using FloatRange = SpawnFloatRange;

  static constexpr float UNSUCCESFUL_INSTANTIATION_INTERVAL = 1.0f;
  static constexpr const char* IDLE_SPAWNER_OBJECT_NAME = "IdleSpawner";
  static constexpr float SPAWN_HEIGHT = 10.6f;
  static constexpr float IDLE_SPAWN_INTERVAL = 2.0f;
  static constexpr float SPAWN_PS_DURATION = 1.0f;

  // Template values (the idle level sets its own).
  float maxZ = 5.0f;
  float minZ = 5.0f;
  float maxX = 5.0f;
  float minX = 5.0f;
  float snowmanZBounds = 2.0f;
  TemplateRef snowballPrefab;
  float particleSystemHeightOffset = 0.0f;

  void Awake() override;
  void Update() override;

  // Takes the player's entity into the blocking list. The player's entity is given rather
  // than read from the controller so that tests need no stickman.
  void SetPlayer(StickmanGeneralController* _player);
  void SetPlayerEntity(Entity* playerEntity);
  void StartSpawning();
  // True when `dead` was still one of the spawner's snowballs.
  bool SetDead(Entity* dead);
  glm::vec3 FindSuitableInstantiationPoint(bool& success);
  Routine SpawnSnowball(glm::vec3 position);

  bool IsSpawning() const { return isSpawning; }
  float SpawnTimer() const { return spawnTimer; }
  float SpawnInterval() const { return spawnInterval; }
  const std::vector<FloatRange>& VerticalGrid() const { return verticalGrid; }
  const std::vector<Ref<Entity>>& CurrentlySpawned() const { return currentlySpawned; }

 private:
  bool isSpawning = false;
  float spawnTimer = 0;
  float spawnInterval = 0;
  std::vector<Ref<Entity>> currentlySpawned;
  Ref<GameController> gameController;
  Ref<StickmanGeneralController> player;
  std::vector<FloatRange> verticalGrid;
  Ref<GameObjectPool> gameObjectPool;
  std::vector<FloatRange> candidates;
  std::vector<float> occupiedZ;
};

}  // namespace fb
