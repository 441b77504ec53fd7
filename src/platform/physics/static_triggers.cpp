// Static triggers of the physics world (a trigger collider on no body: the camera's zones).
// They stay out of Bullet's world: Bullet would file them in its broadphase, where every
// bone sliding through a zone meets them again and again although no layer of a bone meets a
// zone's. Instead the world keeps them in a list of their own, with the objects in Bullet's
// world whose layers one of them meets (the watchers: the player's root, for the camera's
// zones), and before each Bullet step tests every watcher against every static trigger (and
// the static triggers against each other) by the same rules and at the same poses as Bullet's
// own pass over its pairs in that step: bounds, then an object wholly inside a box, then an
// upright capsule or a sphere against an unturned box, and Bullet's own test for anything
// else.
#include <algorithm>

#include "platform/physics/body_record.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_record.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/trigger_overlap.h"

namespace fb {

namespace {

bool Overlap(const btVector3& min0, const btVector3& max0, const btVector3& min1, const btVector3& max1) {
  return min0.x() <= max1.x() && min1.x() <= max0.x() && min0.y() <= max1.y() && min1.y() <= max0.y() &&
         min0.z() <= max1.z() && min1.z() <= max0.z();
}

}  // namespace

void PhysicsWorld::AddStaticTrigger(ColliderRecord& c) {
  c.inWorld = true;
  staticTriggers_.push_back(&c);
  UpdateStaticTriggerBounds(c);
  c.group = static_cast<uint32_t>(LayerGroup(c.object.layer));
  c.meets = static_cast<uint32_t>(LayerMask(c.object.layer));
  const uint32_t meets = c.meets;
  staticTriggerGroups_ |= c.group;
  // Layers no static trigger met before: the watchers are gathered afresh.
  if (meets & ~staticTriggerMask_) {
    staticTriggerMask_ |= meets;
    watchers_.clear();
    for (auto& b : bodies_)
      if (b->inWorld) AddWatcher(b->body.get(), b->object.layer);
    for (auto& o : colliders_)
      if (o->inWorld && o->standalone && !o->staticTrigger) AddWatcher(o->standalone.get(), o->object.layer);
  }
}

void PhysicsWorld::RemoveStaticTrigger(ColliderRecord& c) {
  std::erase(staticTriggers_, &c);
  c.inWorld = false;
}

void PhysicsWorld::AddWatcher(const btCollisionObject* o, int layer) {
  if (static_cast<uint32_t>(LayerGroup(layer)) & staticTriggerMask_) watchers_.push_back(o);
}

void PhysicsWorld::RemoveWatcher(const btCollisionObject* o) {
  if (!watchers_.empty()) std::erase(watchers_, o);
}

void PhysicsWorld::UpdateStaticTriggerBounds(ColliderRecord& c) {
  btVector3 min, max;
  BroadphaseBounds(*c.standalone, false, min, max);
  c.boundsMin = ToGlm(min);
  c.boundsMax = ToGlm(max);
}

void PhysicsWorld::TestStaticTriggers() {
  staticTouches_.clear();
  if (staticTriggers_.empty()) return;
  const bool continuous = world_->getDispatchInfo().m_useContinuous;
  // Bullet's own test, for shapes the quick answers do not cover: its points within
  // CONTACT_SLOP, as GatherTouches counts them, each naming the collider it lies on.
  struct Collector : btCollisionWorld::ContactResultCallback {
    std::vector<Touch>* out = nullptr;
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      if (pt.getDistance() > CONTACT_SLOP) return 0;
      ColliderRecord* c0 = ResolveCollider(*static_cast<const WorldObject*>(w0->getCollisionObject()->getUserPointer()), index0);
      ColliderRecord* c1 = ResolveCollider(*static_cast<const WorldObject*>(w1->getCollisionObject()->getUserPointer()), index1);
      if (!c0 || !c1 || c0 == c1 || !c0->component || !c1->component) return 0;
      glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
      if (c0->id > c1->id) {
        std::swap(c0, c1);
        normal = -normal;
      }
      Touch& t = out->emplace_back();
      t.key = (uint64_t(c0->id) << 32) | c1->id;
      t.a = c0;
      t.b = c1;
      t.points[0] = 0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB()));
      t.normals[0] = normal;
      t.separations[0] = pt.getDistance();
      t.count = 1;
      return 0;
    }
  } collector;
  collector.out = &staticTouches_;
  collector.m_closestDistanceThreshold = CONTACT_SLOP;

  // One pair: the trigger `t` (bounds tMin, tMax) and `o` (bounds oMin, oMax).
  auto test = [&](ColliderRecord& t, const btCollisionObject& o, const btVector3& oMin, const btVector3& oMax, bool oTrigger) {
    const btVector3 tMin = ToBt(t.boundsMin), tMax = ToBt(t.boundsMax);
    if (!Overlap(tMin, tMax, oMin, oMax)) return;
    const btCollisionObject& box = *t.standalone;
    if (BoundsInsideBox(box, oMin, oMax) || (oTrigger && BoundsInsideBox(o, tMin, tMax))) {
      contained_.emplace_back(&box, &o);
      return;
    }
    if (!oTrigger) {
      const int touches = TouchesBox(box, o);
      if (touches >= 0) {
        if (touches) contained_.emplace_back(&box, &o);
        return;
      }
    }
    world_->contactPairTest(t.standalone.get(), const_cast<btCollisionObject*>(&o), collector);
  };

  for (const btCollisionObject* o : watchers_) {
    const auto group = static_cast<uint32_t>(o->getBroadphaseHandle()->m_collisionFilterGroup);
    const auto* w = static_cast<const WorldObject*>(o->getUserPointer());
    btVector3 min, max;
    bool bounded = false;
    for (ColliderRecord* t : staticTriggers_) {
      if (!(group & t->meets)) continue;
      if (!bounded) {
        BroadphaseBounds(*o, continuous, min, max);
        bounded = true;
      }
      test(*t, *o, min, max, w->trigger);
    }
  }
  // Static triggers meet each other only where one's layers take in another's.
  if (!(staticTriggerMask_ & staticTriggerGroups_)) return;
  for (size_t i = 0; i < staticTriggers_.size(); ++i)
    for (size_t j = i + 1; j < staticTriggers_.size(); ++j) {
      ColliderRecord& a = *staticTriggers_[i];
      ColliderRecord& b = *staticTriggers_[j];
      if (!(b.group & a.meets)) continue;
      test(a, *b.standalone, ToBt(b.boundsMin), ToBt(b.boundsMax), true);
    }
}

}  // namespace fb
