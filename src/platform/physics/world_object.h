#pragma once
// What the physics world knows about one Bullet collision object (internal to the physics
// module): the user pointer of every object the world adds points at one of these, and the
// broadphase filter decides pairs from it alone.
namespace fb {

struct BodyRecord;
struct ColliderRecord;

struct WorldObject {
  // The body this object is (a body's compound), or the body a trigger follows; null for a
  // static collider.
  BodyRecord* body = nullptr;
  // The collider of an object made for one collider (static or trigger); null for a body.
  ColliderRecord* collider = nullptr;
  int layer = 0;
  bool trigger = false;
};

}  // namespace fb
