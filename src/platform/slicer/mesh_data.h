#pragma once
// Triangle meshes as plain data, in the entity's local frame (x right, y up, z forward;
// units are metres). Shared by the renderer (which uploads them), the primitive builders
// and the mesh slicer (which cuts them). A mesh has one vertex array and one or more
// submeshes; each submesh is a triangle list drawn with its own material slot, so a cut
// piece can draw its cap with a different material than its skin.
// Triangles wind clockwise when seen from outside in this left-handed frame, which is the
// same index order as counter-clockwise in a right-handed frame with z mirrored.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace fb {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;   // one per position, unit length
  std::vector<glm::vec2> uvs;       // one per position
  std::vector<std::vector<uint32_t>> submeshes;  // triangle lists into the vertex arrays

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const {
    size_t n = 0;
    for (const auto& s : submeshes) n += s.size() / 3;
    return n;
  }
  bool Empty() const { return positions.empty() || TriangleCount() == 0; }
};

}  // namespace fb
