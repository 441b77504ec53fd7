#pragma once
// A plain Bullet world written from scratch, with nothing of the game or its engine in it:
// N living fighters on a static arena, built from Bullet's own classes the way a Bullet user
// would write them. It is the floor the game's physics step is measured against.
//
// A fighter is what the game's fighters are in Bullet: an upright capsule body 1.8 m tall and
// 0.3 m round that slides without friction and turns only about the vertical, and twelve bones
// (spheres and capsules of the game's sizes, at the game's rest pose) that ride on it as
// kinematic bodies, moved with it before every step. The bones' joints (cone-twist and hinge
// constraints with the game's limits) are built with the fighter; while the bones are
// kinematic a joint has nothing to do, so they join the world only when a fighter goes limp
// (its bones turn dynamic and fall as a ragdoll). Bodies meet by collision groups as the
// game's layer table lets them: roots meet the arena and each other, bones the arena only.
//
// Units: metres, kilograms, seconds; y is up and the arena's floor top is at `FloorTop()`.
#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;
class btRigidBody;
class btTypedConstraint;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace fb::bench {

// One static box of the arena: its centre and half extents (metres), turned by `yawDegrees`
// about the vertical.
struct ArenaBox {
  float center[3];
  float halfExtents[3];
  float yawDegrees = 0;
};

class BareBulletFloor {
 public:
  // The static boxes of the game's arena level (floor, walls and rails, the snowfield around).
  static const std::vector<ArenaBox>& GameArena();
  static float FloorTop();
  // Where fighter `fighter` (0 to 51) stands at the start: feet a little above the ice, on a
  // grid that fills the lane.
  static void Spot(int fighter, float out[3]);

  // `fighters` fighters (at most 52) standing at their spots.
  explicit BareBulletFloor(int fighters, const std::vector<ArenaBox>& arena = GameArena());
  ~BareBulletFloor();
  BareBulletFloor(const BareBulletFloor&) = delete;
  BareBulletFloor& operator=(const BareBulletFloor&) = delete;

  int FighterCount() const { return static_cast<int>(fighters_.size()); }
  // The root body's velocity (m/s); it stops turning.
  void SetVelocity(int fighter, float vx, float vy, float vz);
  float VerticalVelocity(int fighter) const;
  // The root's feet (metres).
  void Position(int fighter, float out[3]) const;
  // The velocity the benchmarks give a fighter at `time` seconds: each slides on a circle of
  // its own, as lunges and braking keep the game's fighters moving (m/s, across the ice).
  static void Stir(int fighter, float time, float& vx, float& vz);
  // The fighter's bones turn dynamic, its joints join the world, its root leaves it.
  void GoLimp(int fighter);
  // Moves the living fighters' bones with their roots, then one Bullet step of h seconds.
  void Step(float h);

  int BodyCount() const;
  int StaticCount() const { return static_cast<int>(statics_.size()); }
  // Pairs Bullet's broadphase holds after the last step.
  int PairCount() const;

 private:
  struct Fighter;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<Fighter>> fighters_;
};

}  // namespace fb::bench
