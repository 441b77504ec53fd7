// PhysicsWorld: the Bullet world behind the physics components. In order:
//   PairFilter, RollAwareWorld    which pairs Bullet looks at; contacts of rolling bodies
//   friction combiners            Bullet's process-wide callbacks, set once for every world
//   set-up                        Install, Of, the world's parts, gravity and layers
//   registration                  bodies and colliders joining and leaving the world
//   building                      the Bullet objects made from the records, rebuilt on change
//   stepping                      poses and forces in, one world step, poses and events out
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/physics/body_record.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_record.h"
#include "platform/physics/joint.h"
#include "platform/physics/joint_record.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/trigger_overlap.h"

namespace fb {

// Decides which pairs of objects Bullet looks at (see the file comment of the header).
struct PairFilter : btOverlapFilterCallback {
  static bool Dynamic(const WorldObject& w) { return !w.collider && w.body && !w.body->kinematic; }

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Each proxy carries its layer's bit as its group and the layers it meets as its mask (see
    // AddToWorld), so most candidates are turned away without touching their objects.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    auto* w0 = static_cast<const WorldObject*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* w1 = static_cast<const WorldObject*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!w0 || !w1) return false;
    if (w0->body && w0->body == w1->body) return false;
    if (w0->trigger || w1->trigger) return true;
    return Dynamic(*w0) || Dynamic(*w1);
  }
};

namespace {

// A contact point that Bullet keeps from an earlier step stays fixed in both bodies. Once they
// roll against each other (turn about an axis across the contact normal), such a point wanders
// off the real contact: on a round body it lies behind the line of touch, and the floor's push
// there drives the roll on, so a capsule or a hull left rolling speeds up by itself. While two
// bodies roll, only the points found in this step count; points that Bullet merely carried
// over are dropped before the solver sees them. Resting and spinning contacts (turning about
// the normal, which Bullet handles by dropping points that slide apart) keep all their points.
class RollAwareWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Rolling slower than this (rad/s) is resting jitter, not rolling.
  static constexpr btScalar MIN_ROLLING_SPEED = 0.2f;

 protected:
  void solveConstraints(btContactSolverInfo& info) override {
    btDispatcher* d = getDispatcher();
    for (int m = 0; m < d->getNumManifolds(); ++m) DropCarriedPoints(*d->getManifoldByIndexInternal(m));
    btDiscreteDynamicsWorld::solveConstraints(info);
  }

 private:
  // Marks points that have been through a step. Bullet copies a point's flags from the new
  // point when it refreshes a cached point with a fresh finding, so the mark tells points
  // found in this step from points carried over. No Bullet flag uses this bit.
  static constexpr int SEEN_IN_EARLIER_STEP = 1 << 20;

  static btVector3 Spin(const btCollisionObject* o) {
    const btRigidBody* b = btRigidBody::upcast(o);
    return b ? b->getAngularVelocity() : btVector3(0, 0, 0);
  }

  static void DropCarriedPoints(btPersistentManifold& pm) {
    const int count = pm.getNumContacts();
    bool foundNow = false;
    for (int i = 0; i < count; ++i) foundNow = foundNow || !(pm.getContactPoint(i).m_contactPointFlags & SEEN_IN_EARLIER_STEP);
    // With nothing found in this step the carried points are all the pair has; Bullet drops
    // them once the bodies part.
    if (foundNow && count > 1) {
      const btVector3 relative = Spin(pm.getBody0()) - Spin(pm.getBody1());
      for (int i = count - 1; i >= 0; --i) {
        const btManifoldPoint& p = pm.getContactPoint(i);
        if (!(p.m_contactPointFlags & SEEN_IN_EARLIER_STEP)) continue;
        const btVector3& n = p.m_normalWorldOnB;
        const btVector3 rolling = relative - n * relative.dot(n);
        if (rolling.length2() > MIN_ROLLING_SPEED * MIN_ROLLING_SPEED) pm.removeContactPoint(i);
      }
    }
    for (int i = 0; i < pm.getNumContacts(); ++i) pm.getContactPoint(i).m_contactPointFlags |= SEEN_IN_EARLIER_STEP;
  }
};

// Geometric mean: a slippery surface stays slippery whatever touches it.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return std::sqrt(a->getFriction() * b->getFriction());
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}

// Rolling and spinning friction hold back turning about several axes at once; Bullet divides
// by the pair's inverse inertia about each, which is zero when neither body turns freely (a
// kinematic bone touching an upright-locked body).
bool EitherTurnsFreely(const btCollisionObject* a, const btCollisionObject* b) {
  auto free = [](const btCollisionObject* o) {
    const btRigidBody* r = btRigidBody::upcast(o);
    return r && !r->isStaticOrKinematicObject() && r->getAngularFactor() == btVector3(1, 1, 1);
  };
  return free(a) || free(b);
}

// The larger value: a body that resists rolling does so on any floor.
btScalar CombineRollingFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return EitherTurnsFreely(a, b) ? std::max(a->getRollingFriction(), b->getRollingFriction()) : 0;
}

btScalar CombineSpinningFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return EitherTurnsFreely(a, b) ? std::max(a->getSpinningFriction(), b->getSpinningFriction()) : 0;
}

// A trigger only asks whether it overlaps something, and a body deep inside a trigger box
// (the player in a camera trigger) costs Bullet a penetration search at every step. When the
// other object's bounds lie wholly inside the box the answer is known: the pair is noted as
// touching and Bullet's search is skipped. An upright capsule or a sphere against a box that
// is not turned (the player's root crossing a camera trigger's edge) is answered exactly
// instead, as Bullet would: the distance between their cores less both margins, touching up
// to CONTACT_SLOP (a trigger's points never outlive the step, see GatherTouches). Anything
// else goes through Bullet as usual.
class TriggerAwareDispatcher : public btCollisionDispatcher {
 public:
  using Pairs = std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>>;
  TriggerAwareDispatcher(btCollisionConfiguration* config, Pairs& contained)
      : btCollisionDispatcher(config), contained_(contained) {
    setNearCallback(&NearCallback);
  }

 private:
  static bool Encloses(const btCollisionObject& box, const btBroadphaseProxy& inner) {
    return BoundsInsideBox(box, inner.m_aabbMin, inner.m_aabbMax);
  }

  // Bullet looks at a pair only while one of its objects is awake; a trigger must still see
  // a sleeping body or a static collider that lies in it, so a pair with a trigger is looked
  // at whatever sleeps.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (a->hasContactResponse() && b->hasContactResponse()) return btCollisionDispatcher::needsCollision(a, b);
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  }

  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto& self = static_cast<TriggerAwareDispatcher&>(dispatcher);
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const auto* w0 = static_cast<const WorldObject*>(o0->getUserPointer());
    const auto* w1 = static_cast<const WorldObject*>(o1->getUserPointer());
    if (w0 && w1 && ((w0->trigger && Encloses(*o0, *pair.m_pProxy1)) || (w1->trigger && Encloses(*o1, *pair.m_pProxy0)))) {
      self.contained_.emplace_back(o0, o1);
      return;
    }
    // A pair Bullet has already taken on stays with it (its points are cleared after each step).
    if (w0 && w1 && !pair.m_algorithm && (w0->trigger != w1->trigger) && dispatcher.needsCollision(o0, o1)) {
      const int touches = w0->trigger ? TouchesBox(*o0, *o1) : TouchesBox(*o1, *o0);
      if (touches >= 0) {
        if (touches) self.contained_.emplace_back(o0, o1);
        return;
      }
    }
    defaultNearCallback(pair, dispatcher, info);
  }

  Pairs& contained_;
};

// Bullet reads the combiners through global pointers, shared by every world in the process
// (listed in engine.h); they are set once, to the same functions for all.
std::once_flag g_combineOnce;

glm::vec3 FreeAxes(glm::bvec3 frozen) {
  return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

// Tolerances for "a script moved this entity": well above the round-off of writing a pose
// through a parent chain and reading it back. Most poses read at a step have moved, so the
// test stops at the first coordinate that did.
bool SamePose(glm::vec3 p0, glm::quat q0, glm::vec3 p1, glm::quat q1) {
  constexpr float MOVED = 1e-5f, TURNED = 5e-6f;
  return std::abs(p0.x - p1.x) < MOVED && std::abs(p0.z - p1.z) < MOVED && std::abs(p0.y - p1.y) < MOVED &&
         std::abs(q0.w - q1.w) < TURNED && std::abs(q0.y - q1.y) < TURNED && std::abs(q0.x - q1.x) < TURNED &&
         std::abs(q0.z - q1.z) < TURNED;
}

// World pose of a collider's shape origin.
void ShapePose(const Collider& c, glm::vec3& p, glm::quat& q) {
  const Transform& t = c.GetTransform();
  t.GetPositionAndRotation(&p, &q);
  // Most colliders sit at their entity's origin; the scale chain is walked only for the rest.
  if (c.Center() != glm::vec3(0)) p = p + q * (c.Center() * t.LossyScale());
}

// Wakes the bodies touching `o`: what rests on an object that moves or goes must fall.
void WakeTouching(btDispatcher& d, const btCollisionObject* o) {
  for (int m = 0; m < d.getNumManifolds(); ++m) {
    btPersistentManifold* pm = d.getManifoldByIndexInternal(m);
    const btCollisionObject* other = pm->getBody0() == o ? pm->getBody1() : pm->getBody1() == o ? pm->getBody0() : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

// Asks for the first `lines` cache lines of the object at `p` without waiting for them.
void Prefetch(const void* p, int lines) {
  for (int i = 0; i < lines; ++i) __builtin_prefetch(static_cast<const char*>(p) + 64 * i);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Install(Engine& engine, const LayerMatrix& layers) {
  if (auto* w = engine.GetModule<PhysicsWorld>()) return *w;
  return *engine.AddModule<PhysicsWorld>(layers);
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  auto* w = engine.GetModule<PhysicsWorld>();
  FB_ASSERT(w != nullptr, "physics components need PhysicsWorld::Install(engine) first");
  return *w;
}

PhysicsWorld::PhysicsWorld(const LayerMatrix& layers) : layers_(layers) {
  std::call_once(g_combineOnce, [] {
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    gCalculateCombinedRollingFrictionCallback = &CombineRollingFriction;
    gCalculateCombinedSpinningFrictionCallback = &CombineSpinningFriction;
  });
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<TriggerAwareDispatcher>(config_.get(), contained_);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<RollAwareWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  filter_ = std::make_unique<PairFilter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Bullet solves contacts in turn, so its result depends on their order. By default that is
  // the order of its pair cache, which any unrelated pair coming or going reshuffles (a trigger
  // overlapping a pile of snowballs changed how the pile settled). Ordered by the objects' ids
  // instead, the same bodies in the same contacts always come out the same.
  world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
  // Only what is awake has moved by itself; the world refreshes the bounds of a static
  // collider it moves (PushPosesAndForces), so Bullet need not refresh every object's.
  world_->setForceUpdateAllAabbs(false);
  current_.reserve(256);
  previous_.reserve(256);
  contained_.reserve(64);
  events_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& j : joints_) {
    Detach(*j);
    if (j->component) {
      j->component->record_ = nullptr;
      j->component->world_ = nullptr;
    }
  }
  joints_.clear();
  for (auto& b : bodies_) {
    RemoveFromWorld(*b);
    if (b->component) {
      b->component->record_ = nullptr;
      b->component->world_ = nullptr;
    }
  }
  for (auto& c : colliders_) {
    RemoveFromWorld(*c);
    if (c->component) {
      c->component->record_ = nullptr;
      c->component->world_ = nullptr;
    }
    if (c->keptFor) {
      c->keptFor->parked_ = nullptr;
      c->keptFor->world_ = nullptr;
    }
  }
  for (auto& c : parked_) {
    c->keptFor->parked_ = nullptr;
    c->keptFor->world_ = nullptr;
  }
  bodies_.clear();
  colliders_.clear();
  parked_.clear();
}

int PhysicsWorld::AwakeBodyCount() const {
  int n = 0;
  for (auto& b : bodies_) n += b->inWorld && !b->kinematic && b->body->isActive();
  return n;
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
  gravity_ = g;
  // Bullet hands the new gravity only to bodies that are awake.
  for (auto& b : bodies_) b->body->activate(true);
  world_->setGravity(ToBt(g));
}

void PhysicsWorld::SetLayers(const LayerMatrix& layers) {
  layers_ = layers;
  refilterAll_ = true;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::RegisterBody(RigidBody& rb) {
  FB_ASSERT(rb.record_ == nullptr, "rigid body registered twice");
  engine_ = &rb.GetEngine();
  auto rec = std::make_unique<BodyRecord>();
  rec->component = &rb;
  rec->object.body = rec.get();
  rec->object.layer = rb.GetEntity().Layer();
  rec->compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rec->compound.get(), btVector3(0, 0, 0));
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setUserPointer(&rec->object);
  rec->body->setLinearVelocity(ToBt(rb.velocity_));
  rec->body->setAngularVelocity(ToBt(rb.angularVelocity_));
  rec->body->setFriction(rb.friction_);
  rec->body->setRestitution(rb.bounciness_);
  rec->body->setRollingFriction(rb.rollingFriction_);
  rec->body->setSpinningFriction(rb.rollingFriction_);
  rb.record_ = rec.get();
  rec->order = nextOrder_++;
  bodies_.push_back(std::move(rec));
  structureDirty_ = ownersDirty_ = true;
}

void PhysicsWorld::UnregisterBody(RigidBody& rb) {
  BodyRecord* rec = rb.record_;
  if (!rec) return;
  rb.velocity_ = ToGlm(rec->body->getLinearVelocity());
  rb.angularVelocity_ = ToGlm(rec->body->getAngularVelocity());
  rec->component = nullptr;
  rb.record_ = nullptr;
  structureDirty_ = ownersDirty_ = true;
}

void PhysicsWorld::RegisterCollider(Collider& c) {
  FB_ASSERT(c.record_ == nullptr, "collider registered twice");
  engine_ = &c.GetEngine();
  ColliderRecord* rec = c.parked_;
  if (rec) {
    c.parked_ = nullptr;
    rec->keptFor = nullptr;
    if (rec->parked) {
      auto it = std::find_if(parked_.begin(), parked_.end(), [rec](const auto& p) { return p.get() == rec; });
      FB_ASSERT(it != parked_.end(), "a parked collider record is missing from the parked list");
      rec->order = nextOrder_++;
      colliders_.push_back(std::move(*it));
      *it = std::move(parked_.back());
      parked_.pop_back();
      rec->parked = false;
    }
    // The shape follows the entity's scale as it is now.
    if (glm::abs(c.GetTransform().LossyScale()) != rec->builtScale) rec->shapeDirty = true;
    // A solid collider goes back into its body's compound.
    if (rec->owner && !rec->trigger) MarkDirty(*rec->owner);
  } else {
    auto fresh = std::make_unique<ColliderRecord>();
    rec = fresh.get();
    rec->object.collider = rec;
    rec->order = nextOrder_++;
    colliders_.push_back(std::move(fresh));
  }
  rec->component = &c;
  // A new id even for a kept record: the collider enters every pair afresh.
  rec->id = nextColliderId_++;
  c.record_ = rec;
  // The collider may belong to any body above it.
  structureDirty_ = true;
  newColliders_.push_back(rec);
  changedColliders_.push_back(rec);
}

void PhysicsWorld::UnregisterCollider(Collider& c, bool keep) {
  ColliderRecord* rec = c.record_;
  if (!rec) return;
  ForgetPairsOf(rec->id);
  rec->component = nullptr;
  c.record_ = nullptr;
  if (keep) {
    rec->keptFor = &c;
    c.parked_ = rec;
  }
  structureDirty_ = true;
  changedColliders_.push_back(rec);
}

void PhysicsWorld::DropParked(Collider& c) {
  ColliderRecord* rec = c.parked_;
  c.parked_ = nullptr;
  rec->keptFor = nullptr;
  // A record still in the live list goes at the next rebuild.
  if (!rec->parked) return;
  auto it = std::find_if(parked_.begin(), parked_.end(), [rec](const auto& p) { return p.get() == rec; });
  FB_ASSERT(it != parked_.end(), "a parked collider record is missing from the parked list");
  *it = std::move(parked_.back());
  parked_.pop_back();
}

void PhysicsWorld::BodyChanged(RigidBody& rb) {
  MarkDirty(*rb.record_);
  structureDirty_ = true;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  c.record_->shapeDirty = true;
  structureDirty_ = true;
  changedColliders_.push_back(c.record_);
}

void PhysicsWorld::MarkDirty(BodyRecord& b) {
  b.dirty = true;
  dirtyBodies_.push_back(&b);
}

// ---------------------------------------------------------------- building

int PhysicsWorld::LayerGroup(int layer) const { return static_cast<int>(1u << layer); }
int PhysicsWorld::LayerMask(int layer) const { return static_cast<int>(layers_.Mask(layer)); }

void PhysicsWorld::AddToWorld(BodyRecord& b) {
  if (b.inWorld) return;
  world_->addRigidBody(b.body.get(), LayerGroup(b.object.layer), LayerMask(b.object.layer));
  AddWatcher(b.body.get(), b.object.layer);
  b.inWorld = true;
  jointsDirty_ = true;
}

void PhysicsWorld::RemoveFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  DetachJoints(b);
  WakeTouching(*dispatcher_, b.body.get());
  RemoveWatcher(b.body.get());
  world_->removeRigidBody(b.body.get());
  b.inWorld = false;
  jointsDirty_ = true;
}

void PhysicsWorld::AddToWorld(ColliderRecord& c) {
  if (c.inWorld || !c.standalone) return;
  c.staticTrigger = c.trigger && !c.owner;
  if (c.staticTrigger) {
    AddStaticTrigger(c);
    return;
  }
  world_->addCollisionObject(c.standalone.get(), LayerGroup(c.object.layer), LayerMask(c.object.layer));
  AddWatcher(c.standalone.get(), c.object.layer);
  c.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(ColliderRecord& c) {
  if (!c.inWorld) return;
  if (c.staticTrigger) {
    RemoveStaticTrigger(c);
    return;
  }
  if (!c.trigger) WakeTouching(*dispatcher_, c.standalone.get());
  RemoveWatcher(c.standalone.get());
  world_->removeCollisionObject(c.standalone.get());
  c.inWorld = false;
}

void PhysicsWorld::AssignOwners() {
  for (auto& c : colliders_) AssignOwner(*c);
}

void PhysicsWorld::AssignOwner(ColliderRecord& c) {
  if (!c.component) return;
  BodyRecord* owner = nullptr;
  for (Entity* e = &c.component->GetEntity(); e && !owner; e = e->Parent())
    for (auto& comp : e->Components())
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->IsAlive() && rb->record_) {
        owner = rb->record_;
        break;
      }
  if (owner == c.owner) return;
  if (!c.component->IsTrigger() || !c.trigger) {
    if (c.owner) MarkDirty(*c.owner);
    if (owner) MarkDirty(*owner);
  }
  c.owner = owner;
  c.shapeDirty = true;  // its standalone object (if any) changes kind
}

void PhysicsWorld::PurgeAndRebuild() {
  // A destruction request counts at once, though OnDisable only comes at the end of the frame.
  // The engine counts the requests, so a step after none looks at nothing here.
  if (engine_ && engine_->DestroyRequestCount() != seenDestroyRequests_) {
    seenDestroyRequests_ = engine_->DestroyRequestCount();
    PurgeDestroyed();
  } else if (!engine_) {
    PurgeDestroyed();
  }
  if (!structureDirty_) return;
  RebuildStructure();
}

void PhysicsWorld::PurgeDestroyed() {
  for (auto& b : bodies_)
    if (b->component && !b->component->IsAlive()) UnregisterBody(*b->component);
  for (auto& c : colliders_)
    if (c->component && !c->component->IsAlive()) UnregisterCollider(*c->component);
  for (auto& j : joints_)
    if (j->component && !j->component->IsAlive()) UnregisterJoint(*j->component);
}

void PhysicsWorld::RebuildStructure() {
  structureDirty_ = false;
  if (RebuildChangedOnly()) return;

  for (auto& b : bodies_)
    if (!b->component) RemoveFromWorld(*b);
  // A body coming or going may change the owner of any collider; a collider coming (a slash
  // switching its band on) only its own.
  if (ownersDirty_) {
    ownersDirty_ = false;
    AssignOwners();
  } else {
    for (ColliderRecord* c : newColliders_) AssignOwner(*c);
  }
  newColliders_.clear();
  // Solid colliders that left or changed dirty their bodies; take those bodies out while
  // their compounds still point at the old shapes.
  for (auto& c : colliders_) {
    // A trigger is an object of its own, not part of its body's compound: its coming, going
    // or changing leaves the body as it is (a slash switching its band on costs no rebuild).
    const bool solid = !c->trigger || (c->component && !c->component->IsTrigger());
    if (c->owner && solid && (!c->component || c->shapeDirty)) MarkDirty(*c->owner);
    if (!c->component) RemoveFromWorld(*c);
  }
  // A body with no solid colliders and no joints (a fighter's slash, switching kinematic
  // as it is thrown and caught) is rebuilt where it stands: taking it out of Bullet and back
  // costs a pass over every pair and every moving body, which a crowd pays at every step.
  for (auto& b : bodies_)
    if (b->component && b->dirty) {
      b->inPlace = b->inWorld && b->solids.empty() && b->joints.empty();
      if (b->inPlace) continue;
      RemoveFromWorld(*b);
      b->solids.clear();
    }
  for (auto& c : colliders_) {
    if (!c->component) continue;
    RebuildCollider(*c);
    if (c->owner && c->owner->dirty && !c->trigger) c->owner->solids.push_back(c.get());
  }
  for (auto& b : bodies_)
    if (b->component && b->dirty) {
      // One that gained a solid collider goes out after all, its compound about to fill.
      if (b->inPlace && !b->solids.empty()) RemoveFromWorld(*b);
      b->inPlace = false;
      RebuildBody(*b);
    }

  // Records of disabled colliders wait, out of the world, for their colliders to come back.
  for (auto& c : colliders_)
    if (!c->component && c->keptFor) {
      c->parked = true;
      parked_.push_back(std::move(c));
    }
  std::erase_if(colliders_, [](const std::unique_ptr<ColliderRecord>& c) { return !c || !c->component; });
  // A waiting record must not keep pointing at a body that is about to go; its object then
  // changes kind, so it is built afresh.
  for (auto& c : parked_)
    if (c->owner && !c->owner->component) {
      c->owner = nullptr;
      c->shapeDirty = true;
    }
  std::erase_if(bodies_, [](const std::unique_ptr<BodyRecord>& b) { return !b->component; });
  changedColliders_.clear();
  dirtyBodies_.clear();
}

bool PhysicsWorld::RebuildChangedOnly() {
  if (ownersDirty_) return false;
  // What the full pass does, step by step, to these records alone: every other record would
  // pass through it untouched. Up to the last check it does only what the full pass, if it
  // must run after all, would do first in the same way.
  for (ColliderRecord* c : newColliders_) AssignOwner(*c);
  newColliders_.clear();
  auto byOrder = [](auto* x, auto* y) { return x->order < y->order; };
  std::sort(changedColliders_.begin(), changedColliders_.end(), byOrder);
  changedColliders_.erase(std::unique(changedColliders_.begin(), changedColliders_.end()), changedColliders_.end());
  // A trigger, as built and as it is now, is an object of its own; one never built yet (a
  // slash band switched on for the first time) only dirties its body.
  for (ColliderRecord* c : changedColliders_) {
    const bool fresh = !c->shape && c->shapeDirty && c->component && c->component->IsTrigger();
    if (!fresh && (!c->trigger || (c->component && !c->component->IsTrigger()))) return false;
  }
  for (ColliderRecord* c : changedColliders_) {
    const bool solid = !c->trigger || (c->component && !c->component->IsTrigger());
    if (c->owner && solid && (!c->component || c->shapeDirty)) MarkDirty(*c->owner);
  }
  std::erase_if(dirtyBodies_, [](BodyRecord* b) { return !b->dirty; });
  std::sort(dirtyBodies_.begin(), dirtyBodies_.end(), byOrder);
  dirtyBodies_.erase(std::unique(dirtyBodies_.begin(), dirtyBodies_.end()), dirtyBodies_.end());
  for (BodyRecord* b : dirtyBodies_)
    if (!b->component || !b->inWorld || !b->solids.empty() || !b->joints.empty()) return false;

  for (ColliderRecord* c : changedColliders_)
    if (!c->component) RemoveFromWorld(*c);
  for (ColliderRecord* c : changedColliders_) {
    if (!c->component) continue;
    RebuildCollider(*c);
  }
  for (BodyRecord* b : dirtyBodies_) RebuildBody(*b);

  // The records that left go from the live list (to the parked list if kept), which keeps
  // its order; each is found by its place rather than by looking at every record.
  std::erase_if(changedColliders_, [](ColliderRecord* c) { return c->component != nullptr; });
  if (!changedColliders_.empty()) {
    leftAt_.clear();
    for (ColliderRecord* c : changedColliders_) {
      auto it = std::lower_bound(colliders_.begin(), colliders_.end(), c->order,
                                 [](const std::unique_ptr<ColliderRecord>& r, uint64_t order) { return r->order < order; });
      FB_ASSERT(it != colliders_.end() && it->get() == c, "a collider record is missing from the live list");
      leftAt_.push_back(static_cast<size_t>(it - colliders_.begin()));
    }
    for (size_t i : leftAt_) {
      ColliderRecord* c = colliders_[i].get();
      if (c->keptFor) {
        c->parked = true;
        parked_.push_back(std::move(colliders_[i]));
      } else {
        colliders_[i].reset();
      }
    }
    std::erase_if(colliders_, [](const std::unique_ptr<ColliderRecord>& c) { return !c; });
  }
  changedColliders_.clear();
  dirtyBodies_.clear();
  return true;
}

void PhysicsWorld::RebuildCollider(ColliderRecord& c) {
  if (c.shapeDirty) {
    c.shapeDirty = false;
    RemoveFromWorld(c);
    c.standalone.reset();
    c.builtScale = glm::abs(c.component->GetTransform().LossyScale());
    c.shape = c.component->BuildShape(c.builtScale);
    c.trigger = c.component->IsTrigger();
    if (!c.owner || c.trigger) RebuildStandalone(c);
  } else if (c.standalone && !c.inWorld) {
    // A kept object coming back: only its pose and layer may have changed.
    ShapePose(*c.component, c.pushedPosition, c.pushedRotation);
    c.pushedStamp = 0;
    c.standalone->setWorldTransform(ToBt(c.pushedPosition, c.pushedRotation));
    c.object.layer = c.component->GetEntity().Layer();
    AddToWorld(c);
  }
}

void PhysicsWorld::RebuildStandalone(ColliderRecord& c) {
  Collider& col = *c.component;
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c.shape.get());
  obj->setUserPointer(&c.object);
  int flags = c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  obj->setFriction(col.Friction());
  obj->setRestitution(col.Bounciness());
  // A collider that moves with a body counts as awake. A static solid one counts as asleep,
  // so Bullet leaves its bounds alone (the world refreshes them when it moves it) and its
  // broadphase files it with the things that do not move; its pairs with sleeping bodies are
  // then skipped too (a ragdoll lying on the floor costs nothing). A static trigger never
  // enters Bullet's world (static_triggers.cpp).
  obj->forceActivationState(c.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  ShapePose(col, c.pushedPosition, c.pushedRotation);
  c.pushedStamp = 0;
  obj->setWorldTransform(ToBt(c.pushedPosition, c.pushedRotation));
  c.object.body = c.owner;
  c.object.trigger = c.trigger;
  c.object.layer = col.GetEntity().Layer();
  c.standalone = std::move(obj);
  AddToWorld(c);
}

void PhysicsWorld::RebuildBody(BodyRecord& b) {
  RigidBody& rb = *b.component;
  btRigidBody& body = *b.body;
  const Transform& bt = rb.GetTransform();
  const glm::vec3 bodyPos = bt.Position();
  const glm::quat bodyRot = bt.Rotation();
  const glm::quat toBody = glm::inverse(bodyRot);

  float weight = 0;
  glm::vec3 weighted(0);
  for (ColliderRecord* c : b.solids) {
    const Collider& col = *c->component;
    const Transform& ct = col.GetTransform();
    glm::vec3 scale = ct.LossyScale();
    glm::vec3 centroid = ct.Position() + ct.Rotation() * ((col.Center() + col.Centroid()) * scale);
    float w = std::max(col.Volume(glm::abs(scale)), 1e-9f);
    weighted += w * (toBody * (centroid - bodyPos));
    weight += w;
  }
  b.comLocal = weight > 0 ? weighted / weight : glm::vec3(0);

  // The compound is refilled rather than made anew (a body switching kinematic on every
  // slash would allocate it each time). The body is out of the world here, so no pair still
  // holds the old children.
  btCompoundShape* compound = b.compound.get();
  while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
  compound->recalculateLocalAabb();
  bool identityChild = true;
  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderRecord* c = b.solids[i];
    glm::vec3 p;
    glm::quat q;
    ShapePose(*c->component, p, q);
    glm::vec3 local = toBody * (p - bodyPos) - b.comLocal;
    glm::quat localRot = toBody * q;
    identityChild = identityChild && glm::length(local) < 1e-6f && std::abs(localRot.w) > 1 - 1e-6f;
    compound->addChildShape(ToBt(local, localRot), c->shape.get());
    c->childIndex = int(i);
  }
  // One centred collider needs no compound around it (a compound pair costs a good part of a
  // crowded step); contact points then name that collider without a child index.
  b.direct = b.solids.size() == 1 && identityChild;
  body.setCollisionShape(b.direct ? b.solids[0]->shape.get() : b.compound.get());

  const bool kinematic = rb.IsKinematic();
  btVector3 inertia(0, 0, 0);
  if (kinematic) {
    body.setMassProps(0, inertia);
    // Bullet marks a massless body static; a kinematic one must stay in the moving set.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    const float m = rb.Mass();
    if (b.solids.empty())
      inertia.setValue(0.1f * m, 0.1f * m, 0.1f * m);  // a half-metre ball
    else if (b.direct)
      b.solids[0]->shape->calculateLocalInertia(m, inertia);
    else
      b.compound->calculateLocalInertia(m, inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(m, inertia);
  }
  // A kind change can let a joint be built only if one waits on this body.
  if (b.kinematic != kinematic && (b.jointPass == jointPass_ || !b.joints.empty())) jointsDirty_ = true;
  b.kinematic = kinematic;
  b.object.layer = rb.GetEntity().Layer();

  const glm::vec3 free = FreeAxes(rb.FrozenRotation());
  body.setAngularFactor(ToBt(free));
  body.setAngularVelocity(ToBt(ToGlm(body.getAngularVelocity()) * free));
  int bodyFlags = body.getFlags() & ~(BT_DISABLE_WORLD_GRAVITY | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  // The gyroscopic term would turn a body about an axis it is meant to keep.
  if (free == glm::vec3(1)) bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  if (!rb.UseGravity()) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(bodyFlags);
  body.setDamping(0, 0);
  body.setFriction(rb.Friction());
  body.setRestitution(rb.Bounciness());
  body.setRollingFriction(rb.RollingFriction());
  body.setSpinningFriction(rb.RollingFriction());

  btTransform pose = ToBt(bodyPos + bodyRot * b.comLocal, bodyRot);
  body.setWorldTransform(pose);
  // Bullet refreshes the world-space inertia only when it moves a body itself; a body that was
  // kinematic until now would otherwise enter its first step unable to turn.
  body.updateInertiaTensor();
  body.setInterpolationWorldTransform(pose);
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());
  body.clearForces();
  b.knownPosition = bodyPos;
  b.knownRotation = bodyRot;
  b.knownStamp = 0;

  AddToWorld(b);
  body.setGravity(rb.UseGravity() && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
  // A dynamic body may sleep once it lies still (see SLEEP_SPEED).
  body.setSleepingThresholds(SLEEP_SPEED, SLEEP_ANGULAR_SPEED);
  if (kinematic) {
    SetKinematicActivation(b);
  } else {
    b.idle = false;
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  b.dirty = false;
}

void PhysicsWorld::SetKinematicActivation(BodyRecord& b) {
  // A kinematic body stays awake, both to follow its entity and to wake what it runs into;
  // one with nothing solid and no joint (a fighter's slash between throws) runs into nothing,
  // so it sleeps: Bullet then neither refreshes its bounds nor works out its velocity at each
  // step. The world still moves it with its entity, and a MovePosition wakes it.
  b.idle = b.solids.empty() && b.joints.empty();
  b.body->forceActivationState(b.idle ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

void PhysicsWorld::RefreshLayers() {
  // Records take their layers when they are built; only a later layer change can differ.
  if (!refilterAll_ && engine_ && engine_->LayerChangeCount() == seenLayerChanges_) return;
  if (engine_) seenLayerChanges_ = engine_->LayerChangeCount();
  for (auto& b : bodies_) {
    int layer = b->component->GetEntity().Layer();
    if ((layer != b->object.layer || refilterAll_) && b->inWorld) {
      b->object.layer = layer;
      // Re-adding drops the body's pairs; the broadphase then finds them again through the
      // filter. addRigidBody resets gravity, so it is set again.
      RemoveFromWorld(*b);
      AddToWorld(*b);
      // Its pairs are found afresh, which needs it awake (an idle one has none).
      if (!b->idle) b->body->activate(true);
      RigidBody& rb = *b->component;
      b->body->setGravity(rb.UseGravity() && !b->kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    }
  }
  for (auto& c : colliders_) {
    if (!c->standalone) continue;
    int layer = c->component->GetEntity().Layer();
    if ((layer != c->object.layer || refilterAll_) && c->inWorld) {
      c->object.layer = layer;
      RemoveFromWorld(*c);
      AddToWorld(*c);
    }
  }
  refilterAll_ = false;
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::PushPosesAndForces(float h) {
  // A crowd's records and components lie all over the heap, and each would be a wait on
  // memory in turn: the ones a few bodies ahead are asked for while this one is worked on.
  const PoseReader* previous = nullptr;
  const size_t count = bodies_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + 8 < count) Prefetch(bodies_[i + 8].get(), 3);
    if (i + 4 < count) Prefetch(bodies_[i + 4]->component, 4);
    BodyRecord& b = *bodies_[i];
    RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    const Transform& t = rb.GetTransform();
    const bool move = rb.hasMovePosition_ || rb.hasMoveRotation_;
    // An entity whose chain has not changed since its pose was last taken is where it was.
    glm::vec3 p = b.knownPosition;
    glm::quat q = b.knownRotation;
    // The previous body is most often a bone of the same fighter.
    const uint64_t stamp = b.pose.StampAndPoseIfNewer(t, move ? 0 : b.knownStamp, &p, &q, previous);
    previous = &b.pose;
    bool changed = move;
    if (move || stamp != b.knownStamp) {
      if (rb.hasMovePosition_) p = rb.movePosition_;
      if (rb.hasMoveRotation_) q = rb.moveRotation_;
      changed = move || !SamePose(p, q, b.knownPosition, b.knownRotation);
      // Until the stamp moves on, a read would give this very pose and the same answer.
      b.knownStamp = move ? 0 : stamp;
    }
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    b.writeBack = false;
    if (changed) {
      if (move || !b.idle) body.activate(true);
      btTransform pose = ToBt(p + q * b.comLocal, q);
      body.setWorldTransform(pose);
      // A kinematic MovePosition keeps the old interpolation pose: Bullet derives the body's
      // velocity from the difference. Everything else is a teleport and must not.
      if (!(b.kinematic && move)) body.setInterpolationWorldTransform(pose);
      b.knownPosition = p;
      b.knownRotation = q;
      b.writeBack = move;
    }
    if (b.kinematic) {
      rb.pendingAcceleration_ = rb.pendingAngularAcceleration_ = glm::vec3(0);
      continue;
    }
    if (rb.pendingAcceleration_ != glm::vec3(0) || rb.pendingAngularAcceleration_ != glm::vec3(0)) body.activate(true);
    const glm::vec3 free = FreeAxes(rb.FrozenRotation());
    glm::vec3 v = ToGlm(body.getLinearVelocity()) + rb.pendingAcceleration_ * h;
    glm::vec3 w = ToGlm(body.getAngularVelocity()) + rb.pendingAngularAcceleration_ * h;
    rb.pendingAcceleration_ = rb.pendingAngularAcceleration_ = glm::vec3(0);
    if (rb.Drag() > 0) v *= 1.0f / (1.0f + rb.Drag() * h);
    if (rb.AngularDrag() > 0) w *= 1.0f / (1.0f + rb.AngularDrag() * h);
    w *= free;
    body.setLinearVelocity(ToBt(v));
    body.setAngularVelocity(ToBt(w));
    b.stepVelocity = v;
    b.stepAngularVelocity = w;
  }
  for (auto& rec : colliders_) {
    ColliderRecord& c = *rec;
    if (!c.standalone) continue;
    const Transform& t = c.component->GetTransform();
    glm::vec3 p;
    glm::quat q;
    const uint64_t stamp = c.pose.StampAndPoseIfNewer(t, c.pushedStamp, &p, &q);
    if (stamp == c.pushedStamp) continue;
    c.pushedStamp = stamp;
    // As ShapePose has it.
    if (c.component->Center() != glm::vec3(0)) p = p + q * (c.component->Center() * t.LossyScale());
    if (SamePose(p, q, c.pushedPosition, c.pushedRotation)) continue;
    c.pushedPosition = p;
    c.pushedRotation = q;
    c.standalone->setWorldTransform(ToBt(p, q));
    if (c.staticTrigger)
      UpdateStaticTriggerBounds(c);
    else if (!c.owner)
      world_->updateSingleAabb(c.standalone.get());
    if (!c.trigger && !c.owner) WakeTouching(*dispatcher_, c.standalone.get());
  }
}

void PhysicsWorld::WriteBackPoses() {
  writeOrder_.clear();
  for (auto& b : bodies_)
    // The reader found each body's chain as it is in this step (nothing reparents inside it).
    if (b->inWorld && (!b->kinematic || b->writeBack)) writeOrder_.emplace_back(b->pose.Depth(), b.get());
  // Parents first: writing a parent moves its children's world poses.
  std::sort(writeOrder_.begin(), writeOrder_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : writeOrder_) {
    const btTransform& pose = b->body->getWorldTransform();
    glm::quat q = glm::normalize(ToGlm(pose.getRotation()));
    glm::vec3 p = ToGlm(pose.getOrigin()) - q * b->comLocal;
    Transform& t = b->component->GetTransform();
    t.SetPosition(p);
    t.SetRotation(q);
    t.GetPositionAndRotation(&b->knownPosition, &b->knownRotation);
    b->knownStamp = t.ChainStamp();
  }
}

void PhysicsWorld::VisitBulletBodies(const std::function<void(const btRigidBody&, const RigidBody&, int)>& fn) const {
  for (const auto& b : bodies_)
    if (b->component && b->inWorld) fn(*b->body, *b->component, b->object.layer);
}

void PhysicsWorld::VisitBulletStatics(const std::function<void(const btCollisionObject&, int)>& fn) const {
  for (const auto& c : colliders_)
    if (c->component && c->inWorld && c->standalone && !c->trigger && !c->owner) fn(*c->standalone, c->object.layer);
}

void PhysicsWorld::OnPhysicsStep(float h) {
  if (h <= 0) return;
  PurgeAndRebuild();
  RefreshLayers();
  BuildJoints();
  PushPosesAndForces(h);
  contained_.clear();
  TestStaticTriggers();
  world_->stepSimulation(h, 1, h);
  stepCount_++;
  WriteBackPoses();
  GatherTouches();
  DiffTouches();
  DeliverEvents();
}

}  // namespace fb
