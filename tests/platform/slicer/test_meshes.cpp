/*
 * Builds closed test solids with a single submesh each. MakeCellPrism goes through the grid cell
 * by cell and has AddQuad append separate flat quads, while MakeTorus first lays out a grid of
 * shared vertices and then joins them with wrapping indices. Both compare each face with a known
 * normal before choosing its winding, so the corner order they start from need not be outward.
 */
#include "test_meshes.h"

#include <cmath>

#include "platform/slicer/face_normal.h"

namespace fb::test {
namespace {

// Adds a flat quad facing `normal`, winding it so that FaceNormal agrees.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (glm::vec3 p : {a, b, c, d}) {
    m.positions.push_back(p);
    m.normals.push_back(normal);
    // The uvs are simply x and y, so they stay constant along z on the side walls.
    m.uvs.push_back({p.x, p.y});
  }
  auto& t = m.submeshes[0];
  // The corners must go round the quad in order, but either way round will do.
  if (glm::dot(FaceNormal(a, b, c), normal) > 0.0f) {
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  } else {
    t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
}

}  // namespace

MeshData MakeCellPrism(const std::vector<std::string>& rows, float cell, float depth) {
  MeshData m;
  m.submeshes.resize(1);
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows[0].size());
  auto filled = [&](int x, int y) {
    // Row 0 is the top of the drawing while y counts upwards, so with three rows y = 0 reads
    // rows[2]. Cells outside the grid count as empty, which gives the border its walls. The width
    // comes from the first row, so rows must not be empty and the others must be as long.
    return x >= 0 && y >= 0 && x < w && y < h && rows[h - 1 - y][x] == 'X';
  };
  // Centre the grid so the origin is inside the bounding box.
  const float ox = -0.5f * w * cell, oy = -0.5f * h * cell, z0 = -0.5f * depth, z1 = 0.5f * depth;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!filled(x, y)) continue;
      // Neighbouring cells compute their common edge from the same whole number, so the corners
      // match exactly and can be welded.
      const float x0 = ox + x * cell, x1 = ox + (x + 1) * cell, y0 = oy + y * cell, y1 = oy + (y + 1) * cell;
      AddQuad(m, {x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1});
      AddQuad(m, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});
      // Walls go only where the neighbour is empty; one between two filled cells would be a face
      // inside the solid.
      if (!filled(x - 1, y)) AddQuad(m, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {-1, 0, 0});
      if (!filled(x + 1, y)) AddQuad(m, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
      if (!filled(x, y - 1)) AddQuad(m, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});
      if (!filled(x, y + 1)) AddQuad(m, {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0});
    }
  }
  return m;
}

MeshData MakeTorus(float majorRadius, float minorRadius, int segments, int tubeSegments) {
  MeshData m;
  m.submeshes.resize(1);
  for (int i = 0; i < segments; ++i) {
    const double a = 2.0 * M_PI * i / segments;
    const glm::vec3 out(static_cast<float>(std::cos(a)), 0.0f, static_cast<float>(std::sin(a)));
    for (int j = 0; j < tubeSegments; ++j) {
      const double b = 2.0 * M_PI * j / tubeSegments;
      // Both terms are perpendicular, so n has unit length and serves as the normal and as the
      // offset from the tube's centre line.
      const glm::vec3 n = static_cast<float>(std::cos(b)) * out + glm::vec3(0.0f, static_cast<float>(std::sin(b)), 0.0f);
      m.positions.push_back(majorRadius * out + minorRadius * n);
      m.normals.push_back(n);
      m.uvs.push_back({static_cast<float>(i) / segments, static_cast<float>(j) / tubeSegments});
    }
  }
  auto id = [&](int i, int j) {
    // The remainders close the ring and the tube: with 24 segments, i = 24 returns to the vertices
    // of i = 0.
    return static_cast<uint32_t>((i % segments) * tubeSegments + (j % tubeSegments));
  };
  auto& t = m.submeshes[0];
  for (int i = 0; i < segments; ++i) {
    for (int j = 0; j < tubeSegments; ++j) {
      const uint32_t a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
      // Orient each quad by the surface normal at its corner.
      if (glm::dot(FaceNormal(m.positions[a], m.positions[b], m.positions[c]), m.normals[a] + m.normals[c]) > 0.0f) {
        t.insert(t.end(), {a, b, c, a, c, d});
      } else {
        t.insert(t.end(), {a, c, b, a, d, c});
      }
    }
  }
  return m;
}

}  // namespace fb::test
