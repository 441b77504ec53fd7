// Contact and trigger events of the physics world: which collider pairs touch after a step,
// how that differs from the step before, and the delivery to components.
#include <algorithm>

#include "platform/core/entity.h"
#include "platform/physics/body_record.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_record.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace fb {

namespace {

// Velocity of a collider's material at a point, as it went into the step.
glm::vec3 SideVelocity(const ColliderRecord& c, glm::vec3 point) {
  const BodyRecord* b = c.owner;
  if (!b || !b->inWorld) return glm::vec3(0);
  const btRigidBody& body = *b->body;
  glm::vec3 r = point - ToGlm(body.getCenterOfMassPosition());
  // A kinematic body's velocity is the one Bullet derived for this step.
  if (b->kinematic) return ToGlm(body.getLinearVelocity()) + glm::cross(ToGlm(body.getAngularVelocity()), r);
  return b->stepVelocity + glm::cross(b->stepAngularVelocity, r);
}

}  // namespace

void PhysicsWorld::GatherTouches() {
  current_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    auto* w0 = static_cast<const WorldObject*>(m->getBody0()->getUserPointer());
    auto* w1 = static_cast<const WorldObject*>(m->getBody1()->getUserPointer());
    if (!w0 || !w1) continue;
    // Bullet keeps contact points while the shapes slide apart along the old normal, which
    // would hold a trigger overlap long after it ended. Nothing needs a trigger's points
    // beyond this step, so its manifold starts empty at every step.
    struct ClearAfter {
      btPersistentManifold* m;
      bool on;
      ~ClearAfter() {
        if (on) m->clearManifold();
      }
    } clearAfter{m, w0->trigger || w1->trigger};
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Bullet's solver stops bodies a hair apart (its contacts act from a small positive
      // distance), so a point that took an impulse this step touches whatever its distance.
      if (pt.getDistance() > CONTACT_SLOP && !(pt.getAppliedImpulse() > 0)) continue;
      ColliderRecord* c0 = ResolveCollider(*w0, pt.m_index0);
      ColliderRecord* c1 = ResolveCollider(*w1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->component || !c1->component) continue;
      // m_normalWorldOnB points from body 1 towards body 0.
      glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
      if (c0->id > c1->id) {
        std::swap(c0, c1);
        normal = -normal;
      }
      const uint64_t key = (uint64_t(c0->id) << 32) | c1->id;
      if (current_.empty() || current_.back().key != key) {
        current_.emplace_back();
        current_.back().key = key;
        current_.back().a = c0;
        current_.back().b = c1;
      }
      Touch& t = current_.back();
      if (t.count < 4) {
        t.points[t.count] = 0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB()));
        t.normals[t.count] = normal;
        t.separations[t.count] = pt.getDistance();
        t.count++;
      }
    }
  }
  // Static triggers' touches found by Bullet's own test before the step.
  current_.insert(current_.end(), staticTouches_.begin(), staticTouches_.end());
  // Pairs settled without Bullet: every collider of one side inside a trigger.
  for (const auto& [o0, o1] : contained_) {
    auto* w0 = static_cast<const WorldObject*>(o0->getUserPointer());
    auto* w1 = static_cast<const WorldObject*>(o1->getUserPointer());
    auto colliders = [](const WorldObject& w, int i) -> ColliderRecord* {
      if (w.collider) return i == 0 ? w.collider : nullptr;
      return w.body && i < int(w.body->solids.size()) ? w.body->solids[i] : nullptr;
    };
    for (int i = 0; ColliderRecord* c0 = colliders(*w0, i); ++i)
      for (int j = 0; ColliderRecord* c1 = colliders(*w1, j); ++j) {
        ColliderRecord *a = c0, *b = c1;
        if (a == b || !a->component || !b->component) continue;
        if (a->id > b->id) std::swap(a, b);
        current_.emplace_back();
        Touch& t = current_.back();
        t.key = (uint64_t(a->id) << 32) | b->id;
        t.a = a;
        t.b = b;
        t.points[0] = ToGlm(o1->getWorldTransform().getOrigin());
        t.normals[0] = glm::vec3(0);
        t.separations[0] = 0;
        t.count = 1;
      }
  }
  std::sort(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
  // One pair may come from several manifolds (compound children); merge them.
  size_t out = 0;
  for (size_t i = 0; i < current_.size(); ++i) {
    if (out > 0 && current_[out - 1].key == current_[i].key) {
      Touch& dst = current_[out - 1];
      const Touch& src = current_[i];
      for (int k = 0; k < src.count && dst.count < 4; ++k, ++dst.count) {
        dst.points[dst.count] = src.points[k];
        dst.normals[dst.count] = src.normals[k];
        dst.separations[dst.count] = src.separations[k];
      }
    } else {
      if (out != i) current_[out] = current_[i];
      out++;
    }
  }
  current_.resize(out);
}

void PhysicsWorld::DiffTouches() {
  events_.clear();
  auto add = [this](PendingEvent::Kind kind, const Touch& t) {
    events_.emplace_back();
    PendingEvent& e = events_.back();
    e.kind = kind;
    e.a = t.a->component;
    e.b = t.b->component;
    e.bodyA = t.a->owner ? t.a->owner->component : nullptr;
    e.bodyB = t.b->owner ? t.b->owner->component : nullptr;
    e.touch = t;
    if (kind == PendingEvent::COLLISION_ENTER && t.count > 0)
      e.velocityOfBRelativeToA = SideVelocity(*t.b, t.points[0]) - SideVelocity(*t.a, t.points[0]);
  };
  size_t i = 0, j = 0;
  while (i < current_.size() || j < previous_.size()) {
    if (j == previous_.size() || (i < current_.size() && current_[i].key < previous_[j].key)) {
      const Touch& t = current_[i++];
      bool trigger = t.a->trigger || t.b->trigger;
      add(trigger ? PendingEvent::TRIGGER_ENTER : PendingEvent::COLLISION_ENTER, t);
    } else if (i == current_.size() || previous_[j].key < current_[i].key) {
      // Pairs of colliders that left the world were dropped from previous_ as they left.
      const Touch& t = previous_[j++];
      if ((t.a->trigger || t.b->trigger) && t.a->component && t.b->component) add(PendingEvent::TRIGGER_EXIT, t);
    } else {
      i++;
      j++;
    }
  }
  current_.swap(previous_);
}

void PhysicsWorld::ForgetPairsOf(uint32_t colliderId) {
  std::erase_if(previous_, [colliderId](const Touch& t) {
    return uint32_t(t.key >> 32) == colliderId || uint32_t(t.key) == colliderId;
  });
}

void PhysicsWorld::DeliverEvents() {
  // Handlers cannot add events (no step runs inside one), so the list is stable.
  for (size_t i = 0; i < events_.size(); ++i) {
    Deliver(events_[i], true);
    Deliver(events_[i], false);
  }
}

void PhysicsWorld::Deliver(const PendingEvent& e, bool sideA) {
  Collider* self = (sideA ? e.a : e.b).Get();
  Collider* other = (sideA ? e.b : e.a).Get();
  if (!self || !other) return;
  RigidBody* selfBody = (sideA ? e.bodyA : e.bodyB).Get();

  uint32_t bit = 0;
  Collision collision;
  switch (e.kind) {
    case PendingEvent::COLLISION_ENTER: {
      bit = HOOK_COLLISION_ENTER;
      collision.otherEntity = &other->GetEntity();
      collision.otherCollider = other;
      collision.otherBody = (sideA ? e.bodyB : e.bodyA).Get();
      collision.thisCollider = self;
      collision.relativeVelocity = sideA ? e.velocityOfBRelativeToA : -e.velocityOfBRelativeToA;
      const float sign = sideA ? 1.0f : -1.0f;
      collision.contactCount = e.touch.count;
      for (int k = 0; k < e.touch.count; ++k)
        collision.contacts[k] = ContactPoint{e.touch.points[k], sign * e.touch.normals[k], e.touch.separations[k]};
      break;
    }
    case PendingEvent::TRIGGER_ENTER: bit = HOOK_TRIGGER_ENTER; break;
    case PendingEvent::TRIGGER_EXIT: bit = HOOK_TRIGGER_EXIT; break;
  }

  // Checked before every call: an earlier handler may have destroyed or disabled either side.
  auto stillValid = [&e] { return e.a && e.b && e.a->IsActiveAndEnabled() && e.b->IsActiveAndEnabled(); };
  auto sendTo = [&](Entity& entity) {
    // Index loop: a handler may add components.
    for (size_t i = 0; i < entity.Components().size(); ++i) {
      if (!stillValid()) return;
      Component* c = entity.Components()[i].get();
      if (!(c->Hooks() & bit) || !c->IsActiveAndEnabled()) continue;
      switch (e.kind) {
        case PendingEvent::COLLISION_ENTER: c->OnCollisionEnter(collision); break;
        case PendingEvent::TRIGGER_ENTER: c->OnTriggerEnter(*other); break;
        case PendingEvent::TRIGGER_EXIT: c->OnTriggerExit(*other); break;
      }
    }
  };
  Entity& own = self->GetEntity();
  sendTo(own);
  if (selfBody && selfBody->IsAlive() && &selfBody->GetEntity() != &own) sendTo(selfBody->GetEntity());
}

}  // namespace fb
