#pragma once
// The slash volume carried by every sword: a row of trigger colliders that the slash routine
// switches on one after another. It decides what each contact means (a cut snowball, a kill,
// a parry, a wall hit), may start slow motion after a kill, keeps the cutting plane of the
// current slash and owns the queue of snowballs waiting to be cut.
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "session/game_session.h"
#include "slash/sliced_piece_builder.h"

namespace fb {

class Entity;
class Transform;
class Collider;
class Material;
class StickmanGeneralController;
class FighterServices;

class SlashMeshController : public Component {
 public:
  static constexpr int NUMBER_OF_COLLIDERS = 12;
  static constexpr float SLOMO_TIME_SCALE = 0.25f;
  static constexpr float SLOMO_FIXED_DELTA_TIME = 0.0025f;
  static constexpr float NORMAL_FIXED_DELTA_TIME = 0.01f;

  float swordImpulseMultiplier = 1.0f;
  // Fills the cut faces of sliced snowballs; without one they get a snowy white-blue.
  std::shared_ptr<Material> crossSectionMaterial;
  int EnemiesSlashed = 0;
  bool ParriedOnCurrentSlash = false;
  bool HitWallOnCurrentSlash = false;
  std::vector<Ref<Collider>> colliders;
  void SetPlane(glm::vec3 _point, glm::vec3 _normale, glm::vec3 _direction);
  void DisableAllColliders();
  // Cuts `target`'s mesh by the plane through `planeWorldPosition` with normal
  // `planeWorldDirection` (world space), the cut faces drawn with crossSectionMaterial.
  // Returns the new pieces, or nothing when the entity cannot be cut; `target` is left as is.
  std::vector<Entity*> Slice(Entity& target, glm::vec3 planeWorldPosition, glm::vec3 planeWorldDirection);
  // The nearest ancestor of `current` (at most 17 up, the parent first) tagged `tag`.
  static Transform* RecursiveFindStickmanRoot(int iteration, Transform* current, const char* tag);

  glm::vec3 Point() const { return point; }
  glm::vec3 Normale() const { return normale; }
  glm::vec3 Direction() const { return direction; }
  size_t SlicedQueueLength() const { return slicedPartsQueue.size(); }
  StickmanGeneralController* Owner() const { return owner.Get(); }

  // Slow-motion rule after a kill: never below 0.05, always above 0.95, else a draw r < p.
  static bool SlomoWanted(float probability, float draw);

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  Routine SloMo(Ref<Entity> toFollow);
  Routine SnowballSlicePS(glm::vec3 position);
  Routine DrawLine(glm::vec3 start, glm::vec3 end, Color color);

 private:
  Routine SlicedQueueProcessing();
  void SnowballCut(Entity& other);
  void BoneHit(Collider& other);
  void Parry(Collider& other, const char* rootTag);
  void WallHit(Collider& other);
  void PlaceEffectFacingSword(Entity& effect, glm::vec3 at);
  FighterServices& Services() const;
  // The scene's session (null in a test arena: no slow motion, no reports).
  GameSession* Session() { return session.Get(GetEngine()); }

  glm::vec3 point{0};
  glm::vec3 normale{0, 1, 0};
  glm::vec3 direction{0};
  std::deque<Ref<Entity>> slicedPartsQueue;
  SlicedPieceBuilder pieceBuilder;
  Ref<StickmanGeneralController> owner;
  bool isPLayer = false;
  float slashTime = 0.5f;
  GameSessionHandle session;
};

}  // namespace fb
