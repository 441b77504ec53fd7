#pragma once
// Geometry checks shared by the primitive and slicer tests.
#include <string>

#include "platform/slicer/mesh_data.h"

namespace fb::test {

// Volume enclosed by a closed mesh; positive when its faces point outward.
double SignedVolume(const MeshData& mesh);

// Empty if, after welding positions closer than `tolerance`, every edge is used by exactly two
// triangles running in opposite directions and no triangle collapses; otherwise a description
// of the first problem found.
std::string ClosednessProblem(const MeshData& mesh, float tolerance);

// Empty if every normal is unit length and every triangle faces the way its vertex normals
// lean (each corner normal within 90 degrees of the face normal), skipping the submeshes
// from `firstSkipped` on; otherwise the first problem.
std::string NormalProblem(const MeshData& mesh, size_t firstSkipped = SIZE_MAX);

// Largest extent of the axis-aligned bounding box.
float MeshSize(const MeshData& mesh);

}  // namespace fb::test
