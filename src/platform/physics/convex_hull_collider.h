#pragma once
// A convex hull collider: the convex hull of `points` (entity-local, relative to Center()),
// e.g. a sword blade or a slice of a cut mesh. Corners are rounded by one centimetre; the
// outline stays where the points put it.
#include <vector>

#include "platform/physics/collider.h"

class btConvexHullShape;

namespace fb {

class ConvexHullCollider : public Collider {
 public:
  ConvexHullCollider();
  explicit ConvexHullCollider(std::vector<glm::vec3> points);
  ~ConvexHullCollider() override;

  const std::vector<glm::vec3>& Points() const { return points_; }
  void SetPoints(std::vector<glm::vec3> points);

  glm::vec3 ClosestPoint(glm::vec3 worldPoint) const override;

 private:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 absScale) const override;
  float Volume(glm::vec3 absScale) const override;
  glm::vec3 Centroid() const override;

  std::vector<glm::vec3> points_;
  // Exact (unrounded) hull for ClosestPoint, built lazily for the scale last asked about.
  mutable std::unique_ptr<btConvexHullShape> query_;
  mutable glm::vec3 queryScale_{0};
};

}  // namespace fb
