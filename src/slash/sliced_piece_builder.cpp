// Mesh cut to piece entities.
#include "slash/sliced_piece_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/physics/convex_hull_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace fb {

float MeshVolume(const MeshData& mesh) {
  // Sum of signed tetrahedra against the origin; the winding decides the sign, so take the
  // magnitude and the result holds for either handedness.
  double v = 0.0;
  for (const auto& sub : mesh.submeshes) {
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      const glm::dvec3 a = mesh.positions[sub[i]], b = mesh.positions[sub[i + 1]], c = mesh.positions[sub[i + 2]];
      v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
  }
  return static_cast<float>(std::abs(v));
}

std::shared_ptr<Material> DefaultCrossSectionMaterial() {
  static const std::shared_ptr<Material> cap = Material::Create(Color(0.82f, 0.9f, 1.0f, 1));
  return cap;
}

std::vector<Entity*> SlicedPieceBuilder::Cut(Entity& target, glm::vec3 planePoint, glm::vec3 planeNormal,
                                             std::shared_ptr<Material> capMaterial) {
  MeshRenderer* renderer = target.GetComponent<MeshRenderer>();
  if (!renderer || !renderer->mesh || renderer->mesh->Data().Empty()) return {};
  if (!capMaterial) capMaterial = DefaultCrossSectionMaterial();

  // The plane in the entity's own frame: the point through the inverse pose, the normal
  // through the transpose of the local-to-world matrix (right for any scale).
  Transform& tr = target.GetTransform();
  const glm::mat4 toWorld = tr.LocalToWorld();
  const glm::vec3 localPoint = tr.InverseTransformPoint(planePoint);
  const glm::vec3 localNormal = glm::transpose(glm::mat3(toWorld)) * planeNormal;

  SliceResult result = slicer_.Slice(renderer->mesh->Data(), localPoint, localNormal, glm::vec4(0, 0, 1, 1));
  if (!result.cut) return {};

  // The pieces draw their skin submeshes with the target's materials and the cap with its own.
  const int skinSubmeshes = renderer->mesh->SubmeshCount();
  std::vector<std::shared_ptr<Material>> materials;
  materials.reserve(static_cast<size_t>(skinSubmeshes) + 1);
  // A renderer with fewer materials than submeshes repeats its last one.
  const int slots = static_cast<int>(renderer->materials.size());
  for (int i = 0; i < skinSubmeshes; ++i)
    materials.push_back(slots == 0 ? nullptr : renderer->materials[static_cast<size_t>(std::min(i, slots - 1))]);
  materials.push_back(capMaterial);

  Engine& engine = target.GetEngine();
  const glm::vec3 position = tr.Position();
  const glm::quat rotation = tr.Rotation();
  const glm::vec3 scale = tr.LossyScale();
  std::vector<Entity*> pieces;
  for (MeshData* half : {&result.positive, &result.negative}) {
    Entity* piece = engine.CreateEntity(target.Name() + "_piece");
    piece->GetTransform().SetPositionAndRotation(position, rotation);
    piece->GetTransform().SetLocalScale(scale);
    auto* r = piece->AddComponent<MeshRenderer>(Mesh::Create(std::move(*half)), capMaterial);
    r->materials = materials;
    pieces.push_back(piece);
  }
  return pieces;
}

ConvexHullCollider* SlicedPieceBuilder::AddHullCollider(Entity& piece) {
  MeshRenderer* r = piece.GetComponent<MeshRenderer>();
  std::vector<glm::vec3> points;
  if (r && r->mesh) points = r->mesh->Data().positions;
  return piece.AddComponent<ConvexHullCollider>(std::move(points));
}

}  // namespace fb
