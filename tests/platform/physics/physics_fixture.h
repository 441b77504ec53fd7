#pragma once
// A small scene for physics tests: an engine with the physics world, helpers to make static
// boxes, balls and bodies, and a probe component that records every event it receives.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/convex_hull_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace fb::test {

class Probe : public Component {
 public:
  void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
  void OnTriggerEnter(Collider& other) override { enters.push_back(&other); }
  void OnTriggerExit(Collider& other) override { exits.push_back(&other); }
  void Clear() {
    collisions.clear();
    enters.clear();
    exits.clear();
  }

  std::vector<Collision> collisions;
  std::vector<Collider*> enters;
  std::vector<Collider*> exits;
};

class PhysicsTest : public ::testing::Test {
 protected:
  explicit PhysicsTest(const LayerMatrix& layers = {}) { world = &PhysicsWorld::Install(engine, layers); }

  float H() { return engine.GetTime().fixedDeltaTime; }
  // Frames of exactly one step each.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Tick(H());
  }
  void Run(float seconds) { Step(int(seconds / H() + 0.5f)); }

  // A static box whose top face is at `top` (1 m thick, 20 m wide) unless a size is given.
  Entity* Floor(float top = 0, glm::vec3 size = {20, 1, 20}) {
    Entity* e = engine.CreateEntity("floor");
    e->GetTransform().SetPosition({0, top - size.y / 2, 0});
    e->AddComponent<BoxCollider>(size);
    return e;
  }
  Entity* StaticBox(glm::vec3 pos, glm::vec3 size, bool trigger = false) {
    Entity* e = engine.CreateEntity("box");
    e->GetTransform().SetPosition(pos);
    e->AddComponent<BoxCollider>(size)->SetTrigger(trigger);
    return e;
  }
  Entity* Ball(glm::vec3 pos, float radius = 0.5f, float mass = 1, bool gravity = true) {
    Entity* e = engine.CreateEntity("ball");
    e->GetTransform().SetPosition(pos);
    auto* rb = e->AddComponent<RigidBody>(mass);
    rb->SetUseGravity(gravity);
    rb->SetAngularDrag(0);
    e->AddComponent<SphereCollider>(radius);
    return e;
  }
  static RigidBody* Body(Entity* e) { return e->GetComponent<RigidBody>(); }
  static Probe* AddProbe(Entity* e) { return e->AddComponent<Probe>(); }

  Engine engine;
  PhysicsWorld* world = nullptr;
};

}  // namespace fb::test
