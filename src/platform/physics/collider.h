#pragma once
// Colliders: the shapes an entity takes part in the physics world with. A collider belongs to
// the nearest enabled RigidBody on its entity or an ancestor and moves with it; one without
// such a body is static (floor, walls) — the world still follows it if a script moves its
// entity. Units are metres; shapes follow the entity's lossy scale as it was when the shape
// was built (the shape is built when the collider is added or changed, and again when it is
// enabled with a different scale; otherwise enabling reuses what was built before).
//
// A trigger (SetTrigger) pushes nothing; it reports OnTriggerEnter / OnTriggerExit for every
// collider it starts or stops overlapping, including kinematic and static ones. A solid
// collider reports OnCollisionEnter when it starts touching another solid collider, as long
// as at least one of the two belongs to a dynamic body. Events go to the components of the
// collider's entity and, when it differs, of its body's entity. A collider that is disabled,
// deactivated or destroyed leaves silently: no exit is sent for it, and it enters afresh when
// it comes back.
//
// Friction and bounciness here apply to a static collider; the colliders of a body use the
// body's values (RigidBody::SetFriction). Pairs combine friction as the geometric mean (an
// icy surface stays slippery under any boot) and bounciness as the larger of the two.
//
// The physics world owns the Bullet objects; a collider holds only a handle into it.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.h"

class btCollisionShape;

namespace fb {

class RigidBody;
class PhysicsWorld;
struct ColliderRecord;

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  // Offset of the shape in the entity's local frame (scaled with the entity).
  glm::vec3 Center() const { return center_; }
  void SetCenter(glm::vec3 c);
  float Friction() const { return friction_; }
  void SetFriction(float f);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  // The body this collider moves with in the world, or null when it is static (or not in the
  // world).
  RigidBody* AttachedBody() const;

  // The point of the collider nearest to `worldPoint`; the point itself when it lies inside.
  virtual glm::vec3 ClosestPoint(glm::vec3 worldPoint) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Subclasses call this when a shape parameter changes; the world rebuilds the shape before
  // its next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  // The shape in the entity's unscaled frame centred on Center(), sized for `absScale`.
  virtual std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 absScale) const = 0;
  // Volume and centroid (relative to Center(), unscaled) weigh the body's centre of mass.
  virtual float Volume(glm::vec3 absScale) const = 0;
  virtual glm::vec3 Centroid() const { return glm::vec3(0); }

  ColliderRecord* record_ = nullptr;
  ColliderRecord* parked_ = nullptr;  // kept by the world while the collider is disabled
  PhysicsWorld* world_ = nullptr;
  glm::vec3 center_{0};
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  bool isTrigger_ = false;
};

}  // namespace fb
