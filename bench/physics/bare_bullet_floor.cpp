#include "physics/bare_bullet_floor.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace fb::bench {

namespace {

constexpr float FLOOR_TOP = 0.6f;
constexpr float PI = 3.14159265358979f;

// Collision groups, as the game's layer table has them: roots meet the arena and each other,
// bones (once limp) the arena.
constexpr int GROUP_ARENA = 1 << 0, GROUP_ROOT = 1 << 1, GROUP_BONE = 1 << 2;

enum class Shape { Sphere, Capsule };
enum class JointKind { None, Cone, Hinge };

// A bone of the rest pose: its parent (an index into the table, -1 for the root), its joint
// point relative to the parent's, its shape (capsule: radius and the shaft between the caps,
// centred `centerY` above the joint point) and the joint that holds it to the parent.
struct Bone {
  int parent;
  float at[3];
  Shape shape;
  float radius, shaft, centerY;
  JointKind joint;
  float axisY;         // a cone's axis along the bone's y, up (+1) or down (-1)
  float limits[3];     // cone: swing1, swing2, twist; hinge: lower, upper (degrees)
};

// The twelve bones of a fighter, pelvis first; limbs hang down from their joints, the trunk
// and head grow up.
const Bone BONES[] = {
    {-1, {0, 0.95f, 0}, Shape::Sphere, 0.13f, 0, 0, JointKind::None, 0, {}},                    // pelvis
    {0, {0, 0.2f, 0}, Shape::Capsule, 0.1f, 0.08f, 0.04f, JointKind::Cone, 1, {25, 25, 15}},     // spine
    {1, {0, 0.22f, 0}, Shape::Capsule, 0.13f, 0.1f, 0.05f, JointKind::Cone, 1, {25, 25, 15}},    // chest
    {2, {0, 0.22f, 0}, Shape::Sphere, 0.12f, 0, 0.1f, JointKind::Cone, 1, {35, 35, 30}},         // head
    {2, {0.2f, 0.12f, 0}, Shape::Capsule, 0.05f, 0.32f, -0.16f, JointKind::Cone, -1, {60, 60, 30}},  // upper arm R
    {4, {0, -0.32f, 0}, Shape::Capsule, 0.05f, 0.3f, -0.15f, JointKind::Hinge, 0, {-45, 45}},      // lower arm R
    {2, {-0.2f, 0.12f, 0}, Shape::Capsule, 0.05f, 0.32f, -0.16f, JointKind::Cone, -1, {60, 60, 30}}, // upper arm L
    {6, {0, -0.32f, 0}, Shape::Capsule, 0.05f, 0.3f, -0.15f, JointKind::Hinge, 0, {-45, 45}},      // lower arm L
    {0, {0.1f, -0.05f, 0}, Shape::Capsule, 0.06f, 0.45f, -0.225f, JointKind::Cone, -1, {55, 30, 20}},  // upper leg R
    {8, {0, -0.45f, 0}, Shape::Capsule, 0.06f, 0.42f, -0.21f, JointKind::Hinge, 0, {-2, 75}},     // lower leg R
    {0, {-0.1f, -0.05f, 0}, Shape::Capsule, 0.06f, 0.45f, -0.225f, JointKind::Cone, -1, {55, 30, 20}}, // upper leg L
    {10, {0, -0.45f, 0}, Shape::Capsule, 0.06f, 0.42f, -0.21f, JointKind::Hinge, 0, {-2, 75}},    // lower leg L
};
constexpr int BONE_COUNT = sizeof(BONES) / sizeof(BONES[0]);

constexpr float ROOT_RADIUS = 0.3f, ROOT_HEIGHT = 1.8f;

btVector3 JointPoint(int bone) {
  btVector3 p(0, 0, 0);
  for (int b = bone; b >= 0; b = BONES[b].parent) p += btVector3(BONES[b].at[0], BONES[b].at[1], BONES[b].at[2]);
  return p;
}

// The joint's frame in the child bone's axes: a cone's axis is the frame's x, a hinge's
// (the bone's x) the frame's z.
btMatrix3x3 JointFrame(const Bone& b) {
  if (b.joint == JointKind::Hinge) return btMatrix3x3(0, 0, 1, 0, -1, 0, 1, 0, 0);
  const float s = b.axisY;
  // Columns: x along the axis, y along z, z = x × y.
  return btMatrix3x3(0, 0, s, s, 0, 0, 0, 1, 0);
}

float Rad(float degrees) { return degrees * PI / 180.0f; }

}  // namespace

struct BareBulletFloor::Fighter {
  std::unique_ptr<btRigidBody> root;
  std::unique_ptr<btRigidBody> bones[BONE_COUNT];
  std::unique_ptr<btTypedConstraint> joints[BONE_COUNT];
  btTransform local[BONE_COUNT];  // each bone's body in the root body's frame
  bool limp = false;
};

const std::vector<ArenaBox>& BareBulletFloor::GameArena() {
  // The arena level's lane: the ice slab (its top at FLOOR_TOP), four walls a metre high and
  // the snowfield below.
  static const std::vector<ArenaBox> arena = {
      {{0, 0.1f, 0}, {2.4f, 0.5f, 9.4f}},     // the ice slab
      {{-2.2f, 1.1f, 0}, {0.2f, 0.5f, 9}},    // left and right walls
      {{2.2f, 1.1f, 0}, {0.2f, 0.5f, 9}},
      {{0, 1.1f, 9.2f}, {2.4f, 0.5f, 0.2f}},  // far and near walls
      {{0, 1.1f, -9.2f}, {2.4f, 0.5f, 0.2f}},
      {{0, -2.5f, 0}, {90, 0.5f, 90}},        // the snowfield
  };
  return arena;
}

float BareBulletFloor::FloorTop() { return FLOOR_TOP; }

void BareBulletFloor::Spot(int fighter, float out[3]) {
  // Four columns across the lane, rows along it; the first fighter on the middle row.
  constexpr int COLUMNS = 4, ROWS = 13;
  const int slot = (fighter + (COLUMNS * ROWS) / 2) % (COLUMNS * ROWS);
  out[0] = -1.2f + 0.8f * float(slot % COLUMNS);
  out[1] = FLOOR_TOP + 0.05f;
  out[2] = -7.2f + 1.2f * float(slot / COLUMNS);
}

void BareBulletFloor::Stir(int fighter, float time, float& vx, float& vz) {
  const float a = 2.0f * time + 0.7f * float(fighter);
  vx = 1.8f * std::cos(a);
  vz = 1.8f * std::sin(a);
}

BareBulletFloor::BareBulletFloor(int fighters, const std::vector<ArenaBox>& arena) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btVector3(0, -9.81f, 0));

  for (const ArenaBox& box : arena) {
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(box.halfExtents[0], box.halfExtents[1], box.halfExtents[2])));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes_.back().get());
    o->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), Rad(box.yawDegrees)),
                                     btVector3(box.center[0], box.center[1], box.center[2])));
    o->setFriction(0.6f);
    world_->addCollisionObject(o.get(), GROUP_ARENA, GROUP_ROOT | GROUP_BONE);
    statics_.push_back(std::move(o));
  }

  // One shape of each size, shared by every fighter.
  shapes_.push_back(std::make_unique<btCapsuleShape>(ROOT_RADIUS, ROOT_HEIGHT - 2 * ROOT_RADIUS));
  btCollisionShape* rootShape = shapes_.back().get();
  btCollisionShape* boneShapes[BONE_COUNT];
  for (int i = 0; i < BONE_COUNT; ++i) {
    const Bone& b = BONES[i];
    if (b.shape == Shape::Sphere)
      shapes_.push_back(std::make_unique<btSphereShape>(b.radius));
    else
      shapes_.push_back(std::make_unique<btCapsuleShape>(b.radius, b.shaft));
    boneShapes[i] = shapes_.back().get();
  }
  btVector3 rootInertia;
  rootShape->calculateLocalInertia(1, rootInertia);

  for (int n = 0; n < fighters; ++n) {
    auto f = std::make_unique<Fighter>();
    float spot[3];
    Spot(n, spot);
    const btVector3 feet(spot[0], spot[1], spot[2]);
    const btVector3 rootCenter = feet + btVector3(0, ROOT_HEIGHT / 2, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, rootShape, rootInertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), rootCenter);
    info.m_friction = 0;
    f->root = std::make_unique<btRigidBody>(info);
    f->root->setAngularFactor(btVector3(0, 1, 0));
    f->root->setSleepingThresholds(0.1f, 0.5f);
    world_->addRigidBody(f->root.get(), GROUP_ROOT, GROUP_ARENA | GROUP_ROOT);

    for (int i = 0; i < BONE_COUNT; ++i) {
      const Bone& b = BONES[i];
      const btVector3 center = JointPoint(i) + btVector3(0, b.centerY, 0);
      f->local[i] = btTransform(btQuaternion::getIdentity(), center - btVector3(0, ROOT_HEIGHT / 2, 0));
      btRigidBody::btRigidBodyConstructionInfo bi(0, nullptr, boneShapes[i], btVector3(0, 0, 0));
      bi.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), feet + center);
      bi.m_friction = 0.6f;
      bi.m_rollingFriction = bi.m_spinningFriction = 0.02f;
      bi.m_linearDamping = 0.3f;
      bi.m_angularDamping = 0.9f;
      auto bone = std::make_unique<btRigidBody>(bi);
      bone->setCollisionFlags(bone->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      bone->setActivationState(DISABLE_DEACTIVATION);
      // A kinematic bone has nothing to meet here: Bullet never pairs it with the arena (as
      // its own default groups would have it), and the weapons it meets are not in the floor.
      world_->addRigidBody(bone.get(), GROUP_BONE, 0);
      f->bones[i] = std::move(bone);
    }
    // The joints, in each body's centre-of-mass frame, built now and added on going limp.
    for (int i = 0; i < BONE_COUNT; ++i) {
      const Bone& b = BONES[i];
      if (b.joint == JointKind::None) continue;
      const btVector3 childCenter = JointPoint(i) + btVector3(0, b.centerY, 0);
      const btVector3 parentCenter = JointPoint(b.parent) + btVector3(0, BONES[b.parent].centerY, 0);
      const btMatrix3x3 frame = JointFrame(b);
      const btTransform inChild(frame, JointPoint(i) - childCenter);
      const btTransform inParent(frame, JointPoint(i) - parentCenter);
      btRigidBody& parent = *f->bones[b.parent];
      btRigidBody& child = *f->bones[i];
      if (b.joint == JointKind::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(parent, child, inParent, inChild, false);
        hinge->setLimit(Rad(-b.limits[1]), Rad(-b.limits[0]));
        f->joints[i] = std::move(hinge);
      } else {
        auto cone = std::make_unique<btConeTwistConstraint>(parent, child, inParent, inChild);
        cone->setLimit(Rad(b.limits[0]), Rad(b.limits[1]), Rad(b.limits[2]));
        f->joints[i] = std::move(cone);
      }
      f->joints[i]->setOverrideNumSolverIterations(30);
    }
    fighters_.push_back(std::move(f));
  }
}

BareBulletFloor::~BareBulletFloor() {
  for (auto& f : fighters_) {
    for (auto& j : f->joints)
      if (j && f->limp) world_->removeConstraint(j.get());
    for (auto& b : f->bones) world_->removeRigidBody(b.get());
    if (!f->limp) world_->removeRigidBody(f->root.get());
  }
  for (auto& s : statics_) world_->removeCollisionObject(s.get());
}

void BareBulletFloor::SetVelocity(int fighter, float vx, float vy, float vz) {
  btRigidBody& r = *fighters_[static_cast<size_t>(fighter)]->root;
  r.setLinearVelocity(btVector3(vx, vy, vz));
  r.setAngularVelocity(btVector3(0, 0, 0));
  r.activate(true);
}

float BareBulletFloor::VerticalVelocity(int fighter) const {
  return fighters_[static_cast<size_t>(fighter)]->root->getLinearVelocity().y();
}

void BareBulletFloor::Position(int fighter, float out[3]) const {
  const btVector3 p = fighters_[static_cast<size_t>(fighter)]->root->getWorldTransform().getOrigin();
  out[0] = p.x();
  out[1] = p.y() - ROOT_HEIGHT / 2;
  out[2] = p.z();
}

void BareBulletFloor::GoLimp(int fighter) {
  Fighter& f = *fighters_[static_cast<size_t>(fighter)];
  if (f.limp) return;
  f.limp = true;
  const btVector3 v = f.root->getLinearVelocity();
  world_->removeRigidBody(f.root.get());
  for (auto& bone : f.bones) {
    btRigidBody& b = *bone;
    world_->removeRigidBody(&b);
    btVector3 inertia;
    b.getCollisionShape()->calculateLocalInertia(1, inertia);
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setMassProps(1, inertia);
    b.updateInertiaTensor();
    b.forceActivationState(ACTIVE_TAG);
    b.setSleepingThresholds(0.1f, 0.5f);
    b.setLinearVelocity(v);
    world_->addRigidBody(&b, GROUP_BONE, GROUP_ARENA);
  }
  for (auto& j : f.joints)
    if (j) world_->addConstraint(j.get(), true);
}

void BareBulletFloor::Step(float h) {
  for (auto& f : fighters_) {
    if (f->limp) continue;
    const btTransform& root = f->root->getWorldTransform();
    for (int i = 0; i < BONE_COUNT; ++i) {
      const btTransform t = root * f->local[i];
      f->bones[i]->setWorldTransform(t);
      f->bones[i]->setInterpolationWorldTransform(t);
    }
  }
  world_->stepSimulation(h, 1, h);
}

int BareBulletFloor::BodyCount() const { return world_->getNumCollisionObjects() - StaticCount(); }

int BareBulletFloor::PairCount() const { return world_->getPairCache()->getNumOverlappingPairs(); }

}  // namespace fb::bench
