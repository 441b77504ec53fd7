#pragma once
// What the arena and idle spawners share: the spawn grid built on creation, an attempt each
// time the timer runs out (the spawn interval after a success, one second after a failure),
// the band search against the z positions of everything listed, and the spawn puff.
#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "session/game_session.h"
#include "session/round_spawner.h"
#include "spawning/float_range.h"

namespace fb {

class GameObjectPool;
class ParticleSystem;
class StickmanGeneralController;

class GridSpawner : public RoundSpawner {
 public:
  using FloatRange = SpawnFloatRange;

  static constexpr float UNSUCCESFUL_INSTANTIATION_INTERVAL = 1.0f;
  static constexpr float SPAWN_PS_DURATION = 1.0f;

  // Template values (each level sets its own).
  float maxZ = 5.0f;
  float minZ = 5.0f;
  float maxX = 5.0f;
  float minX = 5.0f;
  float particleSystemHeightOffset = 0.0f;

  void Update() final;

  virtual glm::vec3 FindSuitableInstantiationPoint(bool& success) = 0;

  void StopSpawning() override { isSpawning = false; }
  bool IsSpawning() const { return isSpawning; }
  float SpawnTimer() const { return spawnTimer; }
  float SpawnInterval() const { return spawnInterval; }
  const std::vector<FloatRange>& VerticalGrid() const { return verticalGrid; }

 protected:
  // Finds the session controller and the pool, clears the state and builds the grid.
  void SetUp(float bandWidth);
  void BeginSpawning(float interval);
  // Starts the spawn routine at a point the search found free.
  virtual void SpawnAt(glm::vec3 point) = 0;

  // Drops what no longer exists from `listed`, then searches the grid for a band none of the
  // rest stands in.
  template <class T>
  glm::vec3 SearchFreeBand(std::vector<Ref<T>>& listed, float height, bool& success) {
    std::erase_if(listed, [](const Ref<T>& r) { return !r; });
    occupiedZ.clear();
    for (auto& s : listed) occupiedZ.push_back(s->GetTransform().Position().z);
    return SearchGrid(height, success);
  }

  // A spawn puff from the pool, playing at `position` raised by the height offset (null
  // without a pool); ReturnSpawnEffect stops it and hands it back.
  ParticleSystem* PlaySpawnEffect(glm::vec3 position);
  static void ReturnSpawnEffect(const Ref<ParticleSystem>& effect);

  bool isSpawning = false;
  float spawnTimer = 0;
  float spawnInterval = 0;
  Ref<GameSession> gameController;
  Ref<StickmanGeneralController> player;
  std::vector<FloatRange> verticalGrid;
  Ref<GameObjectPool> gameObjectPool;

 private:
  glm::vec3 SearchGrid(float height, bool& success);

  // Scratch of the band search, kept so an attempt does not allocate.
  std::vector<FloatRange> candidates;
  std::vector<float> occupiedZ;
};

}  // namespace fb
