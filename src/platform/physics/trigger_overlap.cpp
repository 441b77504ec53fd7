/*
 * Quick overlap answers for trigger boxes, which spare Bullet's general pair test.
 * TestStaticTriggers pads an object's bounds with BroadphaseBounds, drops pairs whose bounds are
 * apart, then asks BoundsInsideBox and, for an object that is no trigger, TouchesBox. Neither
 * quick test settles every pair: a false from the first or -1 from the second leaves it to the
 * next test.
 */
#include "platform/physics/trigger_overlap.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"

namespace fb {

// True proves containment, but false does not mean apart. Inverted or NaN x bounds give false.
bool BoundsInsideBox(const btCollisionObject& box, const btVector3& min, const btVector3& max) {
  const btCollisionShape* shape = box.getCollisionShape();
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE || !(min.x() <= max.x())) return false;
  const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
  const btTransform& t = box.getWorldTransform();
  const btVector3 centre = t.invXform((min + max) * 0.5f);
  const btVector3 extent = (max - min) * 0.5f;
  const btMatrix3x3& r = t.getBasis();
  // With the box turned 45° about y and extents of 0.5, this is 0.707 along its x axis, so a half
  // size of 1 leaves the centre 0.293 of play.
  for (int i = 0; i < 3; ++i) {
    // The bounds' half size along the box's axis i.
    const btScalar along = std::abs(r[0][i]) * extent.x() + std::abs(r[1][i]) * extent.y() + std::abs(r[2][i]) * extent.z();
    if (std::abs(centre[i]) + along > half[i]) return false;
  }
  return true;
}

// Returns 1 for touching, 0 for apart, -1 when the shapes or their turn are not covered.
int TouchesBox(const btCollisionObject& box, const btCollisionObject& other) {
  const btCollisionShape* boxShape = box.getCollisionShape();
  if (boxShape->getShapeType() != BOX_SHAPE_PROXYTYPE) return -1;
  const btMatrix3x3& r = box.getWorldTransform().getBasis();
  constexpr btScalar STRAIGHT = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::abs(r[i][j] - (i == j ? 1 : 0)) > STRAIGHT) return -1;
  const btCollisionShape* shape = other.getCollisionShape();
  btScalar radius = 0, halfShaft = 0;
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    radius = static_cast<const btSphereShape*>(shape)->getRadius();
  } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    // The outer abs lets an upside-down capsule through, since it fills the same space.
    if (capsule->getUpAxis() != 1 || std::abs(std::abs(other.getWorldTransform().getBasis()[1][1]) - 1) > STRAIGHT) return -1;
    radius = capsule->getRadius();
    halfShaft = capsule->getHalfHeight();
  } else {
    return -1;
  }
  const auto* b = static_cast<const btBoxShape*>(boxShape);
  const btScalar margin = b->getMargin();
  // The margin is taken off here and subtracted from the distance below, which rounds the box's
  // edges and corners.
  const btVector3 core = b->getHalfExtentsWithMargin() - btVector3(margin, margin, margin);
  const btVector3 p = other.getWorldTransform().getOrigin() - box.getWorldTransform().getOrigin();
  const btScalar dx = std::max<btScalar>(0, std::abs(p.x()) - core.x());
  const btScalar dz = std::max<btScalar>(0, std::abs(p.z()) - core.z());
  // Gap between the upright shaft and the core in height: p.y 3, halfShaft 0.5 and core.y 1 give
  // 1.5; overlapping heights give 0.
  const btScalar dy = std::max<btScalar>({0, p.y() - halfShaft - core.y(), -core.y() - (p.y() + halfShaft)});
  return std::sqrt(dx * dx + dy * dy + dz * dz) - radius - margin <= PhysicsWorld::CONTACT_SLOP ? 1 : 0;
}

void BroadphaseBounds(const btCollisionObject& o, bool continuous, btVector3& min, btVector3& max) {
  // As btCollisionWorld::updateSingleAabb has them.
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
  min -= threshold;
  max += threshold;
  // A moving body's bounds must also cover its predicted pose.
  if (continuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY && !o.isStaticOrKinematicObject()) {
    btVector3 min2, max2;
    o.getCollisionShape()->getAabb(o.getInterpolationWorldTransform(), min2, max2);
    min2 -= threshold;
    max2 += threshold;
    min.setMin(min2);
    max.setMax(max2);
  }
}

}  // namespace fb
