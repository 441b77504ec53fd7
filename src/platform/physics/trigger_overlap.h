#pragma once
// Overlap answers for trigger boxes that need no search by Bullet (internal to the physics
// module): whether an object's bounds lie wholly inside a box, and whether an upright capsule
// or a sphere touches a box that is not turned. Lengths in metres, world axes.
#include <btBulletDynamicsCommon.h>

namespace fb {

// Whether the bounds [min, max] lie inside the box shape of `box` (false for any other shape
// and for empty bounds).
bool BoundsInsideBox(const btCollisionObject& box, const btVector3& min, const btVector3& max);

// Whether `other` touches the box `box` as Bullet would see it (the distance between their
// cores less both margins, touching up to PhysicsWorld::CONTACT_SLOP), or -1 when `box` is
// turned or the shapes are of a kind this does not answer.
int TouchesBox(const btCollisionObject& box, const btCollisionObject& other);

// The bounds Bullet's broadphase gives `o` at its pose now (its shape's bounds grown by the
// contact threshold, and for a moving body with `continuous` those at its last pose too).
void BroadphaseBounds(const btCollisionObject& o, bool continuous, btVector3& min, btVector3& max);

}  // namespace fb
