#pragma once
// A joint: ties the rigid body on its entity (the child, e.g. a forearm bone) to another body
// (`connectedBody`, e.g. the upper arm). The joint point is the child entity's origin, so a
// bone whose entity sits at its elbow turns about the elbow.
//
// The world builds the joint when both bodies are in the world and at least one of them is
// dynamic, from their poses at that moment: that relative pose is the joint's rest pose, and
// the limits count from it (a ragdoll's limbs, kinematic while animated, take their rest pose
// from the animated pose they have when they go limp). Later rebuilds (a body switching kinematic ↔ dynamic, changing layer, leaving and coming back)
// reuse the first rest pose, so a limb keeps its limits however often it is switched. The two
// joined bodies never collide with each other. When either body leaves the world the joint
// goes with it and returns with it; when either is destroyed the joint stays broken.
//
// Kinds:
//   ConeTwist  a ball joint. `axis` (child's local frame) is the middle of the cone; the axis
//              may swing swing1 degrees towards `secondaryAxis` and swing2 degrees towards
//              axis × secondaryAxis (both either way), and twist about itself by up to
//              twist degrees either way.
//   Hinge      turns about `axis` (child's local frame) only, between lowerLimit and
//              upperLimit degrees (right-handed about the axis, the child relative to the
//              connected body; 0 = the rest pose).
// Settings are read when the joint is built; change them before the bodies enter the world.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class PhysicsWorld;
class RigidBody;
struct JointRecord;

class Joint : public Component {
 public:
  enum class Type { ConeTwist, Hinge };

  Joint() = default;
  ~Joint() override;

  Type type = Type::ConeTwist;
  Ref<RigidBody> connectedBody;
  glm::vec3 axis{0, -1, 0};
  glm::vec3 secondaryAxis{0, 0, 1};
  // ConeTwist, degrees.
  float swing1 = 45;
  float swing2 = 45;
  float twist = 30;
  // Hinge, degrees.
  float lowerLimit = -90;
  float upperLimit = 90;

  static Joint* ConeTwist(Entity& child, RigidBody& parent, glm::vec3 axis, float swing1, float swing2, float twist);
  static Joint* Hinge(Entity& child, RigidBody& parent, glm::vec3 axis, float lowerLimit, float upperLimit);

  // A Bullet constraint exists for the joint right now (never while both bodies are kinematic).
  bool IsBuilt() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  JointRecord* record_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace fb
