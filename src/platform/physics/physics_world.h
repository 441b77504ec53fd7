#pragma once
// The physics world: an engine module that owns the Bullet world and every Bullet object
// made for RigidBody and Collider components. Gravity is (0, -9.81, 0) m/s² by default.
//
// Each engine physics step (Engine::Tick's accumulator) runs OnPhysicsStep(h) once, in this
// order: pending component changes are built into the world (shapes, bodies, layers); the
// poses of kinematic bodies, static colliders and triggers are read from their entities, and
// dynamic bodies teleported by scripts are moved; drag and the step's accelerations are
// applied; Bullet takes exactly one step of h seconds (so h may change between steps); the
// poses of dynamic bodies are written back to their entities, parents before children; and
// last the contact and trigger events of the step are delivered. Within Bullet's step, contact
// points carried over from earlier steps are dropped while the two bodies roll against each
// other, so a round body rolls on what touches it now (and never speeds itself up).
//
// A static trigger (a trigger collider on no body) stays out of Bullet's world; the world tests
// it itself, before Bullet's step and at the same poses, against the objects whose layers it
// meets (static_triggers.cpp), with the same events.
//
// Events come from the contact points Bullet holds after the step: a pair of colliders
// touches while one of its points has a separation of at most CONTACT_SLOP or took an impulse
// in the step. The set of
// touching pairs is compared with the previous step's: new solid pairs send
// OnCollisionEnter, new trigger pairs OnTriggerEnter, vanished trigger pairs OnTriggerExit.
// Every event is collected before any is delivered, and each delivery first checks that the
// receiver and both colliders are still alive and enabled, so handlers may destroy or disable
// anything.
//
// Filtering: two colliders meet when the LayerMatrix lets their layers meet (a body's solid
// colliders use the layer of the body's entity, a static collider or a trigger its own), they
// do not belong to the same body, and either one belongs to a dynamic body or one is a
// trigger. Layers are re-read every step, so moving an entity to another layer takes effect at
// the next step.
//
// Joints (joint.h) are Bullet constraints kept beside the bodies: a constraint leaves the world
// just before either of its bodies does, and is built again, after the rebuild, once both are
// back.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_module.h"
#include "platform/core/ref.h"
#include "platform/physics/layer_matrix.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;
struct btOverlapFilterCallback;

namespace fb {

class Engine;
class Collider;
class RigidBody;
class Joint;
struct BodyRecord;
struct JointRecord;
struct ColliderRecord;
struct WorldObject;

class PhysicsWorld : public EngineModule {
 public:
  // Contact points separated by at most this many metres count as touching.
  static constexpr float CONTACT_SLOP = 0.001f;
  // A dynamic body slower than these (m/s, rad/s) for two seconds, together with everything
  // it rests on or is jointed to, falls asleep: it costs nothing until something wakes it.
  // Velocity changes, accelerations, teleports, kinematic or joint changes, a body or solid
  // collider it touches moving or leaving, and anything awake running into it wake it.
  static constexpr float SLEEP_SPEED = 0.1f;
  static constexpr float SLEEP_ANGULAR_SPEED = 0.5f;

  // Adds the world to the engine (or returns the one already there).
  static PhysicsWorld& Install(Engine& engine, const LayerMatrix& layers = {});
  // The engine's world; asserts that one was installed.
  static PhysicsWorld& Of(Engine& engine);

  explicit PhysicsWorld(const LayerMatrix& layers = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnPhysicsStep(float h) override;

  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(glm::vec3 g);
  const LayerMatrix& Layers() const { return layers_; }
  // Replaces the matrix; pairs already in the world are filtered afresh at the next step.
  void SetLayers(const LayerMatrix& layers);

  int64_t StepCount() const { return stepCount_; }
  // Number of collider pairs touching or overlapping after the last step.
  size_t TouchingPairCount() const { return previous_.size(); }
  // Number of dynamic bodies not asleep.
  int AwakeBodyCount() const;

  // Read-only walks over the Bullet objects behind the components, for benchmarks that copy
  // them into a plain Bullet world of their own: every body in the world with its component
  // and layer, and every solid static collider in the world with its layer.
  void VisitBulletBodies(const std::function<void(const btRigidBody&, const RigidBody&, int layer)>& fn) const;
  void VisitBulletStatics(const std::function<void(const btCollisionObject&, int layer)>& fn) const;

 private:
  friend class RigidBody;
  friend class Collider;
  friend class Joint;
  friend struct PairFilter;

  // A collider pair touching after a step; `a` has the lower id, normals point towards a.
  struct Touch {
    uint64_t key = 0;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    glm::vec3 points[4];
    glm::vec3 normals[4];
    float separations[4];
    int count = 0;
  };
  struct PendingEvent {
    enum Kind { COLLISION_ENTER, TRIGGER_ENTER, TRIGGER_EXIT } kind;
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
    Touch touch;
    glm::vec3 velocityOfBRelativeToA{0};
  };

  void RegisterBody(RigidBody& body);
  void UnregisterBody(RigidBody& body);
  void RegisterCollider(Collider& collider);
  // `keep`: the collider is only disabled; its record waits for it to come back.
  void UnregisterCollider(Collider& collider, bool keep = false);
  void DropParked(Collider& collider);
  void BodyChanged(RigidBody& body);
  void ColliderChanged(Collider& collider);
  void RegisterJoint(Joint& joint);
  void UnregisterJoint(Joint& joint);

  // Step phases (physics_world.cpp).
  void PurgeAndRebuild();
  void PurgeDestroyed();
  void RebuildStructure();
  // The rebuild when only triggers came, went or changed and only bodies rebuilt where they
  // stand (a crowd's slashes) are dirty: the same work on those records alone, in the order
  // of the full pass. False, having changed nothing, when anything else needs the full pass.
  bool RebuildChangedOnly();
  void MarkDirty(BodyRecord& b);
  // The broadphase filter group and mask of an object on `layer`.
  int LayerGroup(int layer) const;
  int LayerMask(int layer) const;
  void AssignOwners();
  void AssignOwner(ColliderRecord& c);
  void RebuildBody(BodyRecord& b);
  // A live collider whose shape changed is built again; a kept one coming back rejoins the world.
  void RebuildCollider(ColliderRecord& c);
  void RebuildStandalone(ColliderRecord& c);
  void RemoveFromWorld(BodyRecord& b);
  void RemoveFromWorld(ColliderRecord& c);
  void AddToWorld(BodyRecord& b);
  void AddToWorld(ColliderRecord& c);
  void RefreshLayers();
  // Static triggers (static_triggers.cpp).
  void AddStaticTrigger(ColliderRecord& c);
  void RemoveStaticTrigger(ColliderRecord& c);
  void AddWatcher(const btCollisionObject* o, int layer);
  void RemoveWatcher(const btCollisionObject* o);
  void UpdateStaticTriggerBounds(ColliderRecord& c);
  void TestStaticTriggers();
  void SetKinematicActivation(BodyRecord& b);
  // Joints (joint.cpp).
  void DetachJoints(BodyRecord& b);
  void Detach(JointRecord& j);
  void BuildJoints();
  void PushPosesAndForces(float h);
  void WriteBackPoses();
  // Events (physics_events.cpp).
  void GatherTouches();
  void DiffTouches();
  void DeliverEvents();
  void Deliver(const PendingEvent& e, bool sideA);
  void ForgetPairsOf(uint32_t colliderId);

  LayerMatrix layers_;
  Engine* engine_ = nullptr;  // of the components registered; it counts destructions and layer changes
  uint64_t seenDestroyRequests_ = 0;
  uint64_t seenLayerChanges_ = 0;
  glm::vec3 gravity_{0, -9.81f, 0};
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<ColliderRecord>> parked_;  // of disabled colliders, out of the world
  std::vector<std::unique_ptr<JointRecord>> joints_;
  uint32_t nextColliderId_ = 1;
  bool structureDirty_ = false;  // something registered, left or changed since the last build
  bool ownersDirty_ = false;     // a body came or went: colliders may belong elsewhere now
  std::vector<ColliderRecord*> newColliders_;  // registered since the last build, owner unknown
  // Since the last build: colliders registered, unregistered or changed, and bodies marked
  // dirty (either may repeat). The live lists keep their records in the order they joined.
  std::vector<ColliderRecord*> changedColliders_;
  std::vector<BodyRecord*> dirtyBodies_;
  uint64_t nextOrder_ = 1;
  std::vector<size_t> leftAt_;  // reused: places of the records leaving the live list
  uint64_t jointPass_ = 0;  // BuildJoints passes made
  bool refilterAll_ = false;
  bool jointsDirty_ = false;     // a joint or a body it may join came, went or changed kind
  int64_t stepCount_ = 0;

  // Reused every step.
  std::vector<Touch> current_, previous_;
  std::vector<PendingEvent> events_;
  std::vector<std::pair<int, BodyRecord*>> writeOrder_;
  // Pairs of a trigger and an object wholly inside it, found without Bullet in this step.
  std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> contained_;
  // Static triggers, out of Bullet's world; the objects in it whose layers one of them meets
  // (staticTriggerMask_, the layers any static trigger met when it came); the static
  // triggers' touches found by Bullet's own test in this step.
  std::vector<ColliderRecord*> staticTriggers_;
  std::vector<const btCollisionObject*> watchers_;
  uint32_t staticTriggerMask_ = 0;
  uint32_t staticTriggerGroups_ = 0;  // the layers of the static triggers that came
  std::vector<Touch> staticTouches_;
};

}  // namespace fb
