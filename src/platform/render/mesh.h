#pragma once
// Meshes the renderer draws: MeshData (local frame, metres) plus an identity and a version
// for the renderer's lazy GPU upload. Shared through shared_ptr; several renderers may draw
// one mesh. Editing the data through SetData or EditData+MarkChanged re-uploads it on the
// next frame. The built-in primitives are shared by every caller and must not be edited.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/slicer/mesh_data.h"

namespace fb {

// Unit-sized: box 1x1x1, sphere diameter 1, capsule height 2 and radius 0.5, cylinder height
// 2 and radius 0.5, cone height 1 and base radius 0.5 (apex up), plane 10x10 facing up,
// quad 1x1 facing -z. All are centred on the origin.
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };
// How many primitive types there are: tables indexed by PrimitiveType are this long.
inline constexpr int PRIMITIVE_TYPE_COUNT = static_cast<int>(PrimitiveType::Quad) + 1;

class Mesh {
 public:
  explicit Mesh(MeshData data = {});

  static std::shared_ptr<Mesh> Create(MeshData data);
  // The shared, cached primitive of that type (thread-safe).
  static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

  const MeshData& Data() const { return data_; }
  void SetData(MeshData data);
  // Edits in place; call MarkChanged afterwards.
  MeshData& EditData() { return data_; }
  void MarkChanged();

  int SubmeshCount() const { return static_cast<int>(data_.submeshes.size()); }
  // A coarser mesh of the same shape that the renderer draws instead while this one covers
  // only a few pixels (the round primitives have one; null for every other mesh).
  const std::shared_ptr<Mesh>& LowDetail() const { return lowDetail_; }
  // Local bounding box (zero-size at the origin for an empty mesh).
  glm::vec3 BoundsMin() const { return boundsMin_; }
  glm::vec3 BoundsMax() const { return boundsMax_; }
  uint64_t Id() const { return id_; }
  uint32_t Version() const { return version_; }

 private:
  void ComputeBounds();
  MeshData data_;
  glm::vec3 boundsMin_{0}, boundsMax_{0};
  std::shared_ptr<Mesh> lowDetail_;
  uint64_t id_;
  uint32_t version_ = 1;
};

}  // namespace fb
