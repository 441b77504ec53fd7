#pragma once
// Components: the behaviours attached to entities, and the hooks through which the engine
// calls them. Hooks are opt-in: the engine visits a component for a hook only if its class
// overrides it (detected at compile time in Entity::AddComponent<T>).
//
// Life of a component
//   Awake        once, when the component first exists on an active entity: inside
//                AddComponent, or — for template and scene construction — after the whole
//                tree is built and before Instantiate / the scene load returns (depth-first,
//                the entity itself first, components in the order they were added; each
//                component's Awake is followed directly by its OnEnable). A component on an
//                inactive entity is woken when the entity becomes active in the hierarchy.
//   OnEnable     after Awake, and whenever it becomes enabled and active again.
//   Start        once, before the component's first physics step and first Update: in the
//                start phase of the first frame that begins while it is awake, enabled and
//                active.
//   OnDisable    when it is disabled, its entity becomes inactive, or before OnDestroy.
//   OnDestroy    at the end of the frame in which its (or its entity's) destruction was
//                requested. From the request on, it counts as gone: lookups skip it, every
//                Ref to it is empty, and none of its hooks run any more.
//
// The frame (Engine::Tick), in this order:
//   1. input is read (queued pointer and key events become this frame's state);
//   2. start phase: Start of components woken since the last frame;
//   3. zero or more physics steps from an accumulator of scaled time; each step runs every
//      FixedUpdate, then one world step, then the contact and trigger events
//      (OnCollisionEnter, OnTriggerEnter, OnTriggerExit);
//   4. Update;
//   5. timed routines are resumed (those whose wait has elapsed);
//   6. LateUpdate;
//   7. rendering;
//   8. the debug-GUI pass (OnGUI);
//   9. end of frame: deferred destruction (OnDisable, OnDestroy, memory freed), then a
//      requested scene load.
// App events (OnApplicationPause, OnApplicationFocus, OnApplicationQuit) are sent between
// frames by the program's run loop.
//
// Components created during a frame get their Start in the next frame's start phase, so a
// component created by an Update never sees an Update in that same frame.
#include <array>
#include <cstdint>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace fb {

class Entity;
class Engine;
class Transform;
class Collider;
class RigidBody;

// One point of a contact, in world space. `normal` points from the other body towards the
// body that receives the event.
struct ContactPoint {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float separation = 0;
};

// What a contact-begin event reports to one side: the other side and the contact points.
struct Collision {
  Entity* otherEntity = nullptr;      // entity of the other collider
  Collider* otherCollider = nullptr;
  RigidBody* otherBody = nullptr;     // may be null for a static collider
  Collider* thisCollider = nullptr;   // the receiving side's collider
  glm::vec3 relativeVelocity{0};
  std::array<ContactPoint, 4> contacts{};
  int contactCount = 0;
};

enum HookBits : uint32_t {
  HOOK_START = 1u << 0,
  HOOK_UPDATE = 1u << 1,
  HOOK_LATE_UPDATE = 1u << 2,
  HOOK_FIXED_UPDATE = 1u << 3,
  HOOK_COLLISION_ENTER = 1u << 4,
  HOOK_TRIGGER_ENTER = 1u << 5,
  HOOK_TRIGGER_EXIT = 1u << 6,
  HOOK_GUI = 1u << 7,
  HOOK_APP_PAUSE = 1u << 8,
  HOOK_APP_FOCUS = 1u << 9,
  HOOK_APP_QUIT = 1u << 10,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Entity& GetEntity() const { return *entity_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  // Enabling or disabling runs OnEnable / OnDisable when the entity is active.
  void SetEnabled(bool on);
  // Enabled, and its entity active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;
  uint32_t Hooks() const { return hooks_; }

  // Starts a timed routine owned by this component; its first step runs before this returns.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Hooks (see the file comment for when each runs).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnGUI() {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Entity;
  friend class Engine;
  friend class RoutineScheduler;
  Entity* entity_ = nullptr;
  uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and no OnDisable since
  bool destroyRequested_ = false;
  bool startQueued_ = false;
  int routineCount_ = 0;
};

// The hooks that T overrides.
template <class T>
constexpr uint32_t HooksOf() {
  uint32_t m = 0;
#define FB_HOOK(fn, bit, sig) \
  if constexpr (!std::is_same_v<decltype(&T::fn), sig>) m |= bit;
  FB_HOOK(Start, HOOK_START, void (Component::*)())
  FB_HOOK(Update, HOOK_UPDATE, void (Component::*)())
  FB_HOOK(LateUpdate, HOOK_LATE_UPDATE, void (Component::*)())
  FB_HOOK(FixedUpdate, HOOK_FIXED_UPDATE, void (Component::*)())
  FB_HOOK(OnCollisionEnter, HOOK_COLLISION_ENTER, void (Component::*)(const Collision&))
  FB_HOOK(OnTriggerEnter, HOOK_TRIGGER_ENTER, void (Component::*)(Collider&))
  FB_HOOK(OnTriggerExit, HOOK_TRIGGER_EXIT, void (Component::*)(Collider&))
  FB_HOOK(OnGUI, HOOK_GUI, void (Component::*)())
  FB_HOOK(OnApplicationPause, HOOK_APP_PAUSE, void (Component::*)(bool))
  FB_HOOK(OnApplicationFocus, HOOK_APP_FOCUS, void (Component::*)(bool))
  FB_HOOK(OnApplicationQuit, HOOK_APP_QUIT, void (Component::*)())
#undef FB_HOOK
  return m;
}

}  // namespace fb
