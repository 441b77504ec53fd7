#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/collider_record.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace fb {

Collider::~Collider() {
  // Normally OnDisable has already left the world; this covers a collider torn down without it.
  if (world_ && record_) world_->UnregisterCollider(*this);
  if (world_ && parked_) world_->DropParked(*this);
}

void Collider::OnEnable() {
  world_ = &PhysicsWorld::Of(GetEngine());
  world_->RegisterCollider(*this);
}

void Collider::OnDisable() {
  if (world_ && record_) world_->UnregisterCollider(*this, true);
}

void Collider::ShapeChanged() {
  if (world_ && record_) world_->ColliderChanged(*this);
  // A parked shape is stale now; it is built afresh when the collider comes back.
  if (parked_) parked_->shapeDirty = true;
}

void Collider::SetTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  ShapeChanged();
}

void Collider::SetCenter(glm::vec3 c) {
  center_ = c;
  ShapeChanged();
}

void Collider::SetFriction(float f) {
  FB_ASSERT(f >= 0, "friction must not be negative");
  friction_ = f;
  ShapeChanged();
}

void Collider::SetBounciness(float b) {
  FB_ASSERT(b >= 0 && b <= 1, "bounciness must lie in 0..1");
  bounciness_ = b;
  ShapeChanged();
}

RigidBody* Collider::AttachedBody() const {
  if (!record_) return nullptr;
  for (Entity* e = &GetEntity(); e; e = e->Parent())
    for (auto& c : e->Components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->IsAlive() && rb->InWorld()) return rb;
  return nullptr;
}

}  // namespace fb
