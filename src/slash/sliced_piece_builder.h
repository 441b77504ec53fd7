#pragma once
// Turns a sword cut into scene objects: cuts the mesh drawn on an entity by a world-space
// plane and makes one new entity per side, each at the cut entity's pose and drawing its half
// with the entity's own materials plus a material for the cut face. The pieces get only
// their renderers here; what they become in play (tag, layer, body, collider) is up to the
// caller, which also removes the entity that was cut.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/slicer/mesh_data.h"
#include "platform/slicer/mesh_slicer.h"

namespace fb {

class Entity;
class Material;
class ConvexHullCollider;

// Volume enclosed by a closed triangle mesh (cubic metres, local frame); every submesh counts.
float MeshVolume(const MeshData& mesh);

// The snowy white-blue of a freshly cut snowball, used when no cut-face material is set.
std::shared_ptr<Material> DefaultCrossSectionMaterial();

class SlicedPieceBuilder {
 public:
  // Cuts the mesh of the MeshRenderer on `target` itself by the plane through `planePoint`
  // with normal `planeNormal` (world space). Returns the two pieces (the side the normal
  // points to first), or nothing when the entity has no mesh or the plane misses it.
  std::vector<Entity*> Cut(Entity& target, glm::vec3 planePoint, glm::vec3 planeNormal,
                           std::shared_ptr<Material> capMaterial);

  // A collider wrapping a piece made by Cut: the convex hull of its vertices.
  static ConvexHullCollider* AddHullCollider(Entity& piece);

 private:
  MeshSlicer slicer_;
};

}  // namespace fb
