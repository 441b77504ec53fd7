/*
 * Measures triangle meshes and looks for faults in them. The two checkers return the first problem
 * as text, or an empty string, so a test can compare with that and print the reason on failure.
 * ClosednessProblem merges corners that share a position, because a mesh may repeat a vertex with
 * other normals or uvs, and then counts how often each edge is walked in either direction.
 * SignedVolume gives an enclosed volume only for a mesh that passes this check.
 */
#include "mesh_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/slicer/face_normal.h"

namespace fb::test {

double SignedVolume(const MeshData& mesh) {
  // A unit cube centred on the origin gets 0.5 * 1 / 3 = 1/6 from each face, 1 in all. For a
  // closed mesh the origin may lie anywhere; faces wound inward make the sum negative.
  double volume = 0.0;
  for (const auto& tris : mesh.submeshes) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const glm::vec3 a = mesh.positions[tris[i]], b = mesh.positions[tris[i + 1]], c = mesh.positions[tris[i + 2]];
      // Divergence theorem: each face adds (a . area vector) / 3, with area vectors outward.
      volume += glm::dot(glm::dvec3(a), glm::dvec3(FaceAreaVector(a, b, c))) / 3.0;
    }
  }
  return volume;
}

std::string ClosednessProblem(const MeshData& mesh, float tolerance) {
  // Weld by position: a grid of tolerance-sized cells, searching the 27 around each point.
  std::unordered_map<int64_t, std::vector<uint32_t>> cells;
  std::vector<uint32_t> weld(mesh.positions.size());
  std::vector<glm::vec3> reps;
  // Different cells may share a key. That only adds candidates, because the distance test below
  // decides.
  auto cellKey = [](int64_t x, int64_t y, int64_t z) { return (x * 73856093) ^ (y * 19349663) ^ (z * 83492791); };
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3 p = mesh.positions[i];
    const int64_t cx = static_cast<int64_t>(std::floor(p.x / tolerance));
    const int64_t cy = static_cast<int64_t>(std::floor(p.y / tolerance));
    const int64_t cz = static_cast<int64_t>(std::floor(p.z / tolerance));
    uint32_t found = UINT32_MAX;
    // Close points can fall in neighbouring cells: with tolerance 1, 0.9 and 1.1 are in cells 0
    // and 1.
    for (int dx = -1; dx <= 1 && found == UINT32_MAX; ++dx) {
      for (int dy = -1; dy <= 1 && found == UINT32_MAX; ++dy) {
        for (int dz = -1; dz <= 1 && found == UINT32_MAX; ++dz) {
          auto it = cells.find(cellKey(cx + dx, cy + dy, cz + dz));
          if (it == cells.end()) continue;
          for (uint32_t r : it->second) {
            // Measured against the first point of a group, not every member: with tolerance 1,
            // points at 0, 0.8 and 1.6 form two groups, since 1.6 is too far from 0.
            if (glm::length(reps[r] - p) <= tolerance) {
              found = r;
              break;
            }
          }
        }
      }
    }
    if (found == UINT32_MAX) {
      found = static_cast<uint32_t>(reps.size());
      reps.push_back(p);
      cells[cellKey(cx, cy, cz)].push_back(found);
    }
    weld[i] = found;
  }

  std::map<std::pair<uint32_t, uint32_t>, std::pair<int, int>> edges;  // (lo, hi) -> (lo->hi, hi->lo)
  char buf[256];
  for (const auto& tris : mesh.submeshes) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const uint32_t w[3] = {weld[tris[i]], weld[tris[i + 1]], weld[tris[i + 2]]};
      if (w[0] == w[1] || w[1] == w[2] || w[2] == w[0]) {
        const glm::vec3 a = mesh.positions[tris[i]], b = mesh.positions[tris[i + 1]], c = mesh.positions[tris[i + 2]];
        std::snprintf(buf, sizeof buf, "triangle with collapsed corners (%.7g, %.7g, %.7g) (%.7g, %.7g, %.7g) (%.7g, %.7g, %.7g)",
                      a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
        return buf;
      }
      for (int k = 0; k < 3; ++k) {
        const uint32_t a = w[k], b = w[(k + 1) % 3];
        // Triangle (2, 5, 3) counts 2->5 as forward on key (2, 5), and 5->3 and 3->2 as backward
        // on (3, 5) and (2, 3).
        auto& e = edges[std::minmax(a, b)];
        (a < b ? e.first : e.second)++;
      }
    }
  }
  for (const auto& [key, uses] : edges) {
    // An open border gives counts of 1 and 0, two neighbours wound against each other 2 and 0, and
    // a third triangle on the edge a sum of 3.
    if (uses.first != 1 || uses.second != 1) {
      const glm::vec3 a = reps[key.first], b = reps[key.second];
      std::snprintf(buf, sizeof buf, "edge (%g, %g, %g)-(%g, %g, %g) used %d times forward, %d backward", a.x, a.y,
                    a.z, b.x, b.y, b.z, uses.first, uses.second);
      return buf;
    }
  }
  return {};
}

std::string NormalProblem(const MeshData& mesh, size_t firstSkipped) {
  char buf[256];
  for (size_t i = 0; i < mesh.normals.size(); ++i) {
    if (std::abs(glm::length(mesh.normals[i]) - 1.0f) > 1e-4f) {
      std::snprintf(buf, sizeof buf, "normal %zu has length %g", i, glm::length(mesh.normals[i]));
      return buf;
    }
  }
  for (size_t s = 0; s < mesh.submeshes.size() && s < firstSkipped; ++s) {
    const auto& tris = mesh.submeshes[s];
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const glm::vec3 face = FaceNormal(mesh.positions[tris[i]], mesh.positions[tris[i + 1]], mesh.positions[tris[i + 2]]);
      for (int k = 0; k < 3; ++k) {
        if (glm::dot(face, mesh.normals[tris[i + k]]) <= 0.0f) {
          const glm::vec3 p = mesh.positions[tris[i + k]];
          std::snprintf(buf, sizeof buf, "submesh %zu triangle %zu winds against its normals near (%g, %g, %g)", s,
                        i / 3, p.x, p.y, p.z);
          return buf;
        }
      }
    }
  }
  return {};
}

float MeshSize(const MeshData& mesh) {
  // Starting from infinities lets the first point set both corners; without points the result is
  // -infinity.
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (const glm::vec3& p : mesh.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec3 e = hi - lo;
  return std::max(e.x, std::max(e.y, e.z));
}

}  // namespace fb::test
