/*
 * Rebuilds the bodies of a running PhysicsWorld in a separate Bullet world and steps them there.
 * The constructor copies rigid bodies, then ties kinematic copies to leaders through the entity
 * tree, then copies the statics. From then on SetVelocity steers the dynamic copies, and Step
 * places the kinematic ones before it simulates. The filter and both walks share one convention:
 * an object's user index holds its layer.
 */
#include "physics/bare_bullet_mirror.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/entity.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace fb {

// Both pointers are borrowed from bodies_, which keeps its copies until the mirror is destroyed.
struct BareBulletMirror::Follower {
  btRigidBody* body;
  btRigidBody* leader;
  btTransform local;  // the follower's pose in the leader's frame
};

namespace {

bool Dynamic(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }

// What a Bullet user with layers would write: the layer table (kept in each object's user
// index), and at least one side must move by itself.
struct LayerFilter : btOverlapFilterCallback {
  explicit LayerFilter(const LayerMatrix& m) : layers(m) {}
  // Once installed, this callback replaces Bullet's own group and mask test, so the default groups
  // given when objects are added decide nothing.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return layers.Collides(o0->getUserIndex(), o1->getUserIndex()) && (Dynamic(o0) || Dynamic(o1));
  }
  LayerMatrix layers;
};

}  // namespace

BareBulletMirror::BareBulletMirror(const PhysicsWorld& world) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btVector3(world.Gravity().x, world.Gravity().y, world.Gravity().z));
  // Installed before anything is added, because Bullet may test pairs as soon as an object enters
  // the broadphase. For the same reason each copy gets its user index before it is added.
  filter_ = std::make_unique<LayerFilter>(world.Layers());
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());

  world.VisitBulletBodies([&](const btRigidBody& src, const RigidBody& component, int layer) {
    // Bullet keeps the inverse mass: 0.5 here gives a mass of 2, and 0 stays 0 for a body that
    // forces cannot move.
    const btScalar invMass = src.getInvMass();
    btRigidBody::btRigidBodyConstructionInfo info(invMass > 0 ? 1 / invMass : 0, nullptr,
                                                  const_cast<btCollisionShape*>(src.getCollisionShape()),
                                                  invMass > 0 ? src.getLocalInertia() : btVector3(0, 0, 0));
    info.m_startWorldTransform = src.getWorldTransform();
    info.m_friction = src.getFriction();
    info.m_restitution = src.getRestitution();
    info.m_rollingFriction = src.getRollingFriction();
    info.m_spinningFriction = src.getSpinningFriction();
    auto copy = std::make_unique<btRigidBody>(info);
    // A body constructed with mass 0 is marked static, so the source's flags must replace that
    // mark before the body is added, or a kinematic copy would lose its kind.
    copy->setCollisionFlags(src.getCollisionFlags());
    copy->setFlags(src.getFlags());
    copy->setAngularFactor(src.getAngularFactor());
    copy->setLinearFactor(src.getLinearFactor());
    copy->setLinearVelocity(src.getLinearVelocity());
    copy->setAngularVelocity(src.getAngularVelocity());
    copy->setSleepingThresholds(src.getLinearSleepingThreshold(), src.getAngularSleepingThreshold());
    copy->setUserIndex(layer);
    world_->addRigidBody(copy.get());
    // Gravity and activation state come after the add, since adding a body can overwrite both with
    // the world's defaults.
    copy->setGravity(src.getGravity());
    copy->forceActivationState(src.getActivationState());
    copyOf_[&component] = copy.get();
    bodies_.push_back(std::move(copy));
  });
  // A kinematic body rides on the nearest dynamic body above it, if any.
  for (const auto& [component, body] : copyOf_) {
    // This needs the finished copyOf_ map, as a leader may be visited after its rider. Kinematic
    // ancestors are passed over, so no follower's leader is itself a follower and Step can move
    // them in any order.
    if (!body->isKinematicObject()) continue;
    for (const Entity* e = component->GetEntity().Parent(); e; e = e->Parent()) {
      const RigidBody* rb = e->GetComponent<RigidBody>();
      auto it = rb ? copyOf_.find(rb) : copyOf_.end();
      if (it == copyOf_.end() || it->second->isKinematicObject()) continue;
      btRigidBody* leader = it->second;
      // Without rotation, a leader at x = 2 and a body at x = 3 give a local x of 1; when the
      // leader reaches 5, Step puts the body at 6.
      followers_.push_back({body, leader, leader->getWorldTransform().inverse() * body->getWorldTransform()});
      break;
    }
  }
  world.VisitBulletStatics([&](const btCollisionObject& src, int layer) {
    auto copy = std::make_unique<btCollisionObject>();
    copy->setCollisionShape(const_cast<btCollisionShape*>(src.getCollisionShape()));
    copy->setCollisionFlags(src.getCollisionFlags());
    copy->setWorldTransform(src.getWorldTransform());
    copy->setFriction(src.getFriction());
    copy->setRestitution(src.getRestitution());
    copy->forceActivationState(src.getActivationState());
    copy->setUserIndex(layer);
    world_->addCollisionObject(copy.get());
    statics_.push_back(std::move(copy));
  });
}

BareBulletMirror::~BareBulletMirror() {
  // The world holds plain pointers, and bodies_ and statics_ are destroyed before world_, so
  // everything must leave it first.
  for (auto& b : bodies_) world_->removeRigidBody(b.get());
  for (auto& s : statics_) world_->removeCollisionObject(s.get());
}

void BareBulletMirror::SetVelocity(const RigidBody& body, glm::vec3 v) {
  auto it = copyOf_.find(&body);
  // A body with no copy, or one that does not move by itself, is ignored.
  if (it == copyOf_.end() || it->second->isStaticOrKinematicObject()) return;
  it->second->setLinearVelocity(btVector3(v.x, v.y, v.z));
  it->second->setAngularVelocity(btVector3(0, 0, 0));
  // A sleeping body is not integrated, so the new velocity would have no effect without waking it.
  it->second->activate(true);
}

void BareBulletMirror::Step(float h) {
  for (const Follower& f : followers_) {
    const btTransform t = f.leader->getWorldTransform() * f.local;
    f.body->setWorldTransform(t);
    // With both poses equal, Bullet derives no velocity from the kinematic body's jump.
    f.body->setInterpolationWorldTransform(t);
  }
  // Using h as the fixed substep too gives one full substep per call; with Bullet's default of
  // 1/60 s, a call of 0.01 s could pass without simulating.
  world_->stepSimulation(h, 1, h);
}

// Pairs are overlaps of bounding boxes that the filter let through, so they need not be touching.
int BareBulletMirror::PairCount() const { return world_->getPairCache()->getNumOverlappingPairs(); }

}  // namespace fb
