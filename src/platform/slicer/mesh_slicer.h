#pragma once
// Cuts a triangle mesh in two along a plane; this is what the sword does to snowballs and
// stickmen. The mesh and the plane are in the same local frame (metres). Triangles that
// cross the plane are split, with positions, normals (renormalised) and uvs interpolated
// along the cut edges; every cut point is made once per mesh edge, so the pieces stay
// watertight. The opening left on each piece is closed by a flat cap: the cut outline is
// chained into loops, projected onto the plane and ear clipped (non-convex outlines and
// simple holes work). The cap is the last submesh of each piece, after the source
// submeshes (clipped, in their original order), so the caller can draw it with its own
// material; its normal faces out of the piece and its uvs map the cap's extent onto the
// caller's uv rectangle.
//
// Vertices within a small distance of the plane (1e-5 of the mesh's size) count as lying on
// it and are shared by both pieces, so a plane through existing vertices or along existing
// edges leaves neither cracks nor slivers. If that leaves nothing on one side (the plane
// misses, or only touches a vertex, edge or face), or only a sliver thinner than 1e-4 of the
// mesh's size, the result is "not cut".
//
// Duplicated vertices (hard edges, uv seams) are welded by exact position to find the cut
// outline, so they must carry bit-identical positions, as the builders in mesh_primitives.h
// make them. Open meshes can be cut too; they get a cap only where the outline closes.
//
// The slicer owns scratch buffers only, reused from cut to cut so repeated cuts allocate just
// the returned pieces; the pieces belong to the caller. Use one MeshSlicer per thread.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/slicer/cap_triangulator.h"
#include "platform/slicer/index_hash_table.h"
#include "platform/slicer/mesh_data.h"
#include "platform/slicer/slice_result.h"

namespace fb {

class MeshSlicer {
 public:
  // Cuts `mesh` by the plane through `planePoint` with normal `planeNormal` (any length).
  // `capUvRect` is (u0, v0, u1, v1), the texture region the caps are mapped into. Bad input
  // (mismatched arrays, indices out of range, a zero or non-finite plane) is logged and
  // reported as not cut.
  SliceResult Slice(const MeshData& mesh, glm::vec3 planePoint, glm::vec3 planeNormal, glm::vec4 capUvRect);

 private:
  struct CutEdge {
    uint64_t key;       // source vertex pair
    uint32_t positive;  // vertex in the positive piece
    uint32_t negative;  // vertex in the negative piece
    uint32_t capPoint;
  };
  // A corner of a clipped triangle: a source vertex or a point on a cut edge.
  struct Corner {
    uint32_t index;
    bool onEdge;
  };

  bool IsUsable(const MeshData& mesh) const;
  bool Classify(glm::vec3 planePoint, glm::vec3 normal);
  void ResetPieces();
  void ClipTriangle(size_t submesh, uint32_t i0, uint32_t i1, uint32_t i2);
  uint32_t CutEdgeOf(uint32_t a, uint32_t b);
  uint32_t CapPointOfVertex(uint32_t v);
  uint32_t CapPointOf(uint64_t key, glm::vec3 position);
  uint32_t PieceVertex(bool positive, Corner c);
  void Emit(bool positive, size_t submesh, Corner a, Corner b, Corner c);
  uint32_t CapPoint(Corner c);
  void AddBoundary(Corner from, Corner to);
  void BuildCaps(glm::vec3 planePoint, glm::vec3 normal, glm::vec4 capUvRect);

  const MeshData* src_ = nullptr;  // the mesh being cut, only during Slice
  glm::vec3 normal_{0.0f};         // unit plane normal of the current cut
  float epsilon_ = 0.0f;           // on-plane distance for the current mesh

  std::vector<uint32_t> weld_;   // source vertex -> lowest source vertex at the same position
  std::vector<float> distance_;  // signed distance of each source vertex from the plane
  std::vector<int8_t> side_;     // +1, -1, or 0 for on the plane
  std::vector<uint32_t> positiveOf_;  // source vertex -> positive piece vertex
  std::vector<uint32_t> negativeOf_;
  std::vector<CutEdge> cutEdges_;
  std::vector<uint64_t> capKeys_;
  std::vector<glm::vec3> capPositions_;
  std::vector<CapTriangulator::Edge> capEdges_;
  std::vector<glm::dvec2> cap2d_;
  std::vector<uint32_t> capTriangles_;
  std::vector<uint32_t> capVertexPositive_;
  std::vector<uint32_t> capVertexNegative_;
  IndexHashTable weldTable_;
  IndexHashTable edgeTable_;
  IndexHashTable capTable_;
  CapTriangulator triangulator_;
  MeshData positive_;
  MeshData negative_;
};

}  // namespace fb
