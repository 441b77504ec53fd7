#include "platform/physics/convex_hull_collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btConvexHullComputer.h>

#include "platform/core/entity.h"
#include "platform/physics/bullet_math.h"

namespace fb {

namespace {
// Bullet rounds hulls by their margin; the hull is shrunk by the same amount first so the
// rounded outline keeps the points' size.
constexpr float HULL_MARGIN = 0.01f;

std::vector<glm::vec3> Scaled(const std::vector<glm::vec3>& points, glm::vec3 scale) {
  std::vector<glm::vec3> out;
  out.reserve(std::max<size_t>(points.size(), 1));
  for (glm::vec3 p : points) out.push_back(p * scale);
  if (out.empty()) out.push_back(glm::vec3(0));
  return out;
}
}  // namespace

ConvexHullCollider::ConvexHullCollider() = default;
ConvexHullCollider::ConvexHullCollider(std::vector<glm::vec3> points) { SetPoints(std::move(points)); }
ConvexHullCollider::~ConvexHullCollider() = default;

void ConvexHullCollider::SetPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  query_.reset();
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> ConvexHullCollider::BuildShape(glm::vec3 absScale) const {
  std::vector<glm::vec3> pts = Scaled(points_, absScale);
  btConvexHullComputer hull;
  float shrink = hull.compute(&pts[0].x, sizeof(glm::vec3), int(pts.size()), HULL_MARGIN, 0.25f);
  auto shape = std::make_unique<btConvexHullShape>();
  if (shrink > 0 && hull.vertices.size() >= 4) {
    for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
    shape->setMargin(shrink);
  } else {
    // Flat or degenerate point sets cannot be shrunk; a thin margin keeps them nearly exact.
    for (glm::vec3 p : pts) shape->addPoint(ToBt(p), false);
    shape->setMargin(0.001f);
  }
  shape->recalcLocalAabb();
  return shape;
}

float ConvexHullCollider::Volume(glm::vec3 absScale) const {
  if (points_.empty()) return 0;
  glm::vec3 lo = points_[0], hi = points_[0];
  for (glm::vec3 p : points_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  glm::vec3 s = (hi - lo) * absScale;
  // A hull fills about half its bounding box; good enough to weigh the centre of mass.
  return 0.5f * s.x * s.y * s.z;
}

glm::vec3 ConvexHullCollider::Centroid() const {
  glm::vec3 sum(0);
  for (glm::vec3 p : points_) sum += p;
  return points_.empty() ? sum : sum / float(points_.size());
}

glm::vec3 ConvexHullCollider::ClosestPoint(glm::vec3 worldPoint) const {
  const Transform& t = GetTransform();
  glm::vec3 scale = t.LossyScale();
  if (!query_ || queryScale_ != scale) {
    std::vector<glm::vec3> pts = Scaled(points_, scale);
    query_ = std::make_unique<btConvexHullShape>(&pts[0].x, int(pts.size()), int(sizeof(glm::vec3)));
    query_->setMargin(0);
    queryScale_ = scale;
  }
  glm::vec3 origin = t.Position() + t.Rotation() * (Center() * scale);
  btGjkEpaSolver2::sResults res;
  btScalar d = btGjkEpaSolver2::SignedDistance(ToBt(worldPoint), 0, query_.get(), ToBt(origin, t.Rotation()), res);
  // Inside, on the surface, or GJK could not separate them: the point is its own nearest.
  if (!(d > 0) || std::isinf(d)) return worldPoint;
  return ToGlm(res.witnesses[0]);
}

}  // namespace fb
