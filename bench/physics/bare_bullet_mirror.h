#pragma once
// A plain Bullet world holding copies of what a PhysicsWorld holds at one moment: every rigid
// body and every solid static collider, with the same shapes, masses, poses, velocities,
// surfaces and layer table. None of the world's own work is in it: no reading of entity poses,
// no trigger volumes, no contact or trigger events, no rebuild checks. Benchmarks step it
// beside the world to show what Bullet alone needs for the same bodies (the floor that the
// world's step is measured against).
//
// Kinematic copies follow the nearest dynamic body above them in the entity tree, as the
// originals follow their entities (a living fighter's bones ride on its root). Joints are not
// copied: a world of living fighters has none in it (joints between two kinematic bodies stay
// out of Bullet). The mirror shares the world's collision shapes, so it must not outlive the
// world, nor a step of the world that rebuilds shapes. It reads the world only through its
// public walks over the Bullet objects; it is a benchmark's tool, not part of the game.
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

class btCollisionObject;
class btRigidBody;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace fb {

class PhysicsWorld;
class RigidBody;

class BareBulletMirror {
 public:
  explicit BareBulletMirror(const PhysicsWorld& world);
  ~BareBulletMirror();
  BareBulletMirror(const BareBulletMirror&) = delete;
  BareBulletMirror& operator=(const BareBulletMirror&) = delete;

  // The copy of `body` takes this velocity and stops turning, as RigidBody::SetVelocity and
  // SetAngularVelocity(0) give them to the original.
  void SetVelocity(const RigidBody& body, glm::vec3 v);
  // Moves the kinematic copies with their dynamic bodies, then one Bullet step of h seconds.
  void Step(float h);

  int BodyCount() const { return static_cast<int>(bodies_.size()); }
  // Pairs Bullet's broadphase holds after the last step.
  int PairCount() const;

 private:
  struct Follower;  // a kinematic copy and the dynamic copy it rides on

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<Follower> followers_;
  std::unordered_map<const RigidBody*, btRigidBody*> copyOf_;
};

}  // namespace fb
