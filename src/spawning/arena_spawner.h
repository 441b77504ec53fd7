#pragma once
// Keeps enemies arriving in the arena mode: each one appears in a band of the spawn grid that
// no listed stickman stands in, and the interval between arrivals shrinks on a fixed schedule.
#include <vector>

#include "platform/core/entity_template.h"
#include "platform/core/routine.h"
#include "spawning/grid_spawner.h"

namespace fb {

class ArenaSpawner : public GridSpawner {
 public:
  static constexpr const char* ARENA_SPAWNER_OBJECT_NAME = "ArenaSpawner";
  static constexpr float SPAWN_HEIGHT = 0.6f;

  // Template values (the arena level sets its own; the grid bounds are GridSpawner's).
  float stickmanZBounds = 2.0f;
  std::vector<TemplateRef> characterPrefabs;

  void Awake() override;

  void SetPlayer(StickmanGeneralController* _player) override;
  void StartSpawning() override;
  void SetDead(StickmanGeneralController* dead);
  void FighterDead(StickmanGeneralController* dead) override { SetDead(dead); }
  glm::vec3 FindSuitableInstantiationPoint(bool& success) override;
  Routine ChangeSpawnInterval();
  Routine SpawnRandom(glm::vec3 position);

  const std::vector<Ref<StickmanGeneralController>>& CurrentlySpawned() const { return currentlySpawned; }

 protected:
  void SpawnAt(glm::vec3 point) override { StartRoutine(SpawnRandom(point)); }

 private:
  std::vector<Ref<StickmanGeneralController>> currentlySpawned;
};

}  // namespace fb
