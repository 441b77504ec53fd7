#include "platform/physics/joint.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/physics/body_record.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/joint_record.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace fb {

Joint::~Joint() {
  if (world_ && record_) world_->UnregisterJoint(*this);
}

void Joint::OnEnable() {
  world_ = &PhysicsWorld::Of(GetEngine());
  world_->RegisterJoint(*this);
}

void Joint::OnDisable() {
  if (world_ && record_) world_->UnregisterJoint(*this);
}

bool Joint::IsBuilt() const { return record_ && record_->constraint; }

Joint* Joint::ConeTwist(Entity& child, RigidBody& parent, glm::vec3 axis, float swing1, float swing2, float twist) {
  Joint* j = child.AddComponent<Joint>();
  j->type = Type::ConeTwist;
  j->connectedBody = Ref<RigidBody>(&parent);
  j->axis = axis;
  j->swing1 = swing1;
  j->swing2 = swing2;
  j->twist = twist;
  return j;
}

Joint* Joint::Hinge(Entity& child, RigidBody& parent, glm::vec3 axis, float lowerLimit, float upperLimit) {
  Joint* j = child.AddComponent<Joint>();
  j->type = Type::Hinge;
  j->connectedBody = Ref<RigidBody>(&parent);
  j->axis = axis;
  j->lowerLimit = lowerLimit;
  j->upperLimit = upperLimit;
  return j;
}

// ---------------------------------------------------------------- the world's side

namespace {

// The joint frame in the child's axes: `a` becomes the frame's x (or z for a hinge), b's part
// across a the frame's y (or x); any perpendicular stands in when b is parallel to a.
glm::quat Frame(glm::vec3 a, glm::vec3 b, int firstColumn) {
  glm::vec3 x = glm::normalize(a);
  glm::vec3 y = b - glm::dot(b, x) * x;
  if (glm::length(y) < 1e-4f) {
    glm::vec3 other = std::abs(x.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    y = other - glm::dot(other, x) * x;
  }
  y = glm::normalize(y);
  glm::vec3 z = glm::cross(x, y);
  glm::mat3 m;
  if (firstColumn == 0) {
    m = glm::mat3(x, y, z);
  } else {  // the axis becomes the frame's z; the others follow right-handed
    m = glm::mat3(y, glm::cross(x, y), x);
  }
  return glm::normalize(glm::quat_cast(m));
}

float Rad(float degrees) { return degrees * 3.14159265358979f / 180.0f; }

}  // namespace

void PhysicsWorld::RegisterJoint(Joint& joint) {
  FB_ASSERT(joint.record_ == nullptr, "joint registered twice");
  engine_ = &joint.GetEngine();
  auto rec = std::make_unique<JointRecord>();
  rec->component = &joint;
  joint.record_ = rec.get();
  joints_.push_back(std::move(rec));
  jointsDirty_ = true;
}

void PhysicsWorld::UnregisterJoint(Joint& joint) {
  JointRecord* rec = joint.record_;
  if (!rec) return;
  Detach(*rec);
  rec->component = nullptr;
  joint.record_ = nullptr;
  jointsDirty_ = true;
}

void PhysicsWorld::Detach(JointRecord& j) {
  if (!j.constraint) return;
  jointsDirty_ = true;
  // A limb let go of must not hang in its sleep.
  j.connected->body->activate(true);
  j.child->body->activate(true);
  world_->removeConstraint(j.constraint.get());
  j.constraint.reset();
  std::erase(j.connected->joints, &j);
  std::erase(j.child->joints, &j);
  j.connected = j.child = nullptr;
}

void PhysicsWorld::DetachJoints(BodyRecord& b) {
  while (!b.joints.empty()) Detach(*b.joints.back());
}

void PhysicsWorld::BuildJoints() {
  // Whether a joint can be built changes only with its bodies (in or out of the world,
  // kinematic or not) or with the joints themselves.
  if (!jointsDirty_) return;
  jointsDirty_ = false;
  jointPass_++;
  std::erase_if(joints_, [](const std::unique_ptr<JointRecord>& j) { return !j->component; });
  for (auto& rec : joints_) {
    JointRecord& j = *rec;
    if (j.constraint) continue;
    Joint& joint = *j.component;
    if (!j.childBody) j.childBody = Ref<RigidBody>(joint.GetEntity().GetComponent<RigidBody>());
    RigidBody* childBody = j.childBody.Get();
    RigidBody* connectedBody = joint.connectedBody.Get();
    if (!childBody || !connectedBody || childBody == connectedBody) continue;
    BodyRecord* child = childBody->record_;
    BodyRecord* connected = connectedBody->record_;
    if (!child || !connected) continue;
    child->jointPass = connected->jointPass = jointPass_;
    if (!child->inWorld || !connected->inWorld) continue;

    const glm::quat inChild = Frame(joint.axis, joint.secondaryAxis, joint.type == Joint::Type::Hinge ? 2 : 0);
    // Between two kinematic bodies a joint has nothing to move, and Bullet's limits would
    // divide by their zero inverse masses.
    if (child->kinematic && connected->kinematic) continue;
    // The rest pose is the one the bodies have when the joint first takes hold, so a limb
    // posed by animation right up to that moment starts inside its limits.
    if (!j.hasRest) {
      const Transform& ct = childBody->GetTransform();
      const Transform& pt = connectedBody->GetTransform();
      const glm::quat toParent = glm::inverse(pt.Rotation());
      j.restPosition = toParent * (ct.Position() - pt.Position());
      j.restRotation = glm::normalize(toParent * ct.Rotation() * inChild);
      j.hasRest = true;
    }
    // Bullet's frames are relative to each body's centre of mass.
    const btTransform frameConnected = ToBt(j.restPosition - connected->comLocal, j.restRotation);
    const btTransform frameChild = ToBt(-child->comLocal, inChild);
    btRigidBody& a = *connected->body;
    btRigidBody& b = *child->body;
    if (joint.type == Joint::Type::Hinge) {
      auto hinge = std::make_unique<btHingeConstraint>(a, b, frameConnected, frameChild, false);
      const float lo = std::min(joint.lowerLimit, joint.upperLimit), hi = std::max(joint.lowerLimit, joint.upperLimit);
      // Bullet measures the hinge angle the other way round.
      hinge->setLimit(Rad(-hi), Rad(-lo));
      j.constraint = std::move(hinge);
    } else {
      auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameConnected, frameChild);
      cone->setLimit(Rad(joint.swing1), Rad(joint.swing2), Rad(joint.twist));
      j.constraint = std::move(cone);
    }
    // A chain of light limbs needs more solver passes than contacts do to stay together.
    j.constraint->setOverrideNumSolverIterations(30);
    world_->addConstraint(j.constraint.get(), true);
    a.activate(true);
    b.activate(true);
    j.connected = connected;
    j.child = child;
    connected->joints.push_back(&j);
    child->joints.push_back(&j);
    // A kinematic end of a joint must follow its entity at every step.
    for (BodyRecord* end : {connected, child})
      if (end->kinematic && end->idle) SetKinematicActivation(*end);
  }
}

}  // namespace fb
