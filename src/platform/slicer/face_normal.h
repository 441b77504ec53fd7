#pragma once
// The one place that fixes which way a triangle faces. Meshes live in a left-handed frame
// (x right, y up, z forward) and front faces wind clockwise when seen from outside. In a
// left-handed frame the plain cross-product formula follows the left-hand rule, so for a
// triangle (a, b, c) wound clockwise as seen from outside, cross(b - a, c - a) already
// points outward. Every builder, the slicer and the tests go through these helpers so the
// convention cannot drift between them. Lengths in metres, areas in square metres.
#include <glm/glm.hpp>

namespace fb {

// Outward vector whose length is the triangle's area.
inline glm::vec3 FaceAreaVector(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  return 0.5f * glm::cross(b - a, c - a);
}

// Outward unit normal; the zero vector for a degenerate (zero-area) triangle.
inline glm::vec3 FaceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  return len > 0.0f ? n / len : glm::vec3(0.0f);
}

}  // namespace fb
