#pragma once
// Keeps enemies arriving in the arena mode: each one appears in a band of the spawn grid that
// no listed stickman stands in, and the interval between arrivals shrinks on a fixed schedule.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/entity_template.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "spawning/float_range.h"

namespace fb {

class GameController;
class GameObjectPool;
class StickmanGeneralController;

class ArenaSpawner : public Component {
 public:
  using FloatRange = SpawnFloatRange;

  static constexpr float UNSUCCESFUL_INSTANTIATION_INTERVAL = 1.0f;
  static constexpr const char* ARENA_SPAWNER_OBJECT_NAME = "ArenaSpawner";
  static constexpr float SPAWN_HEIGHT = 0.6f;
  static constexpr float SPAWN_PS_DURATION = 1.0f;

  // Template values (the arena level sets its own).
  float maxZ = 5.0f;
  float minZ = 5.0f;
  float maxX = 5.0f;
  float minX = 5.0f;
  float stickmanZBounds = 2.0f;
  std::vector<TemplateRef> characterPrefabs;
  float particleSystemHeightOffset = 0.0f;

  void Awake() override;
  void Update() override;

  void SetPlayer(StickmanGeneralController* _player);
  void StartSpawning();
  void SetDead(StickmanGeneralController* dead);
  glm::vec3 FindSuitableInstantiationPoint(bool& success);
  Routine ChangeSpawnInterval();
  Routine SpawnRandom(glm::vec3 position);

  bool IsSpawning() const { return isSpawning; }
  float SpawnTimer() const { return spawnTimer; }
  float SpawnInterval() const { return spawnInterval; }
  const std::vector<FloatRange>& VerticalGrid() const { return verticalGrid; }
  const std::vector<Ref<StickmanGeneralController>>& CurrentlySpawned() const { return currentlySpawned; }

 private:
  bool isSpawning = false;
  float spawnTimer = 0;
  float spawnInterval = 0;
  std::vector<Ref<StickmanGeneralController>> currentlySpawned;
  Ref<GameController> gameController;
  Ref<StickmanGeneralController> player;
  std::vector<FloatRange> verticalGrid;
  Ref<GameObjectPool> gameObjectPool;
  // Scratch of the band search, kept so an attempt does not allocate.
  std::vector<FloatRange> candidates;
  std::vector<float> occupiedZ;
};

}  // namespace fb
