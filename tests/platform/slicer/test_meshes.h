#pragma once
// Closed meshes that the builders do not make, for exercising the slicer on non-convex
// outlines and on outlines with holes.
#include <string>
#include <vector>

#include "platform/slicer/mesh_data.h"

namespace fb::test {

// Prism extruded along z (depth `depth`, centred) from a grid of unit cells of size `cell`;
// rows run top to bottom, 'X' marks a filled cell. Faces have flat normals, so vertices are
// duplicated at every corner and the mesh is closed only once positions are welded.
MeshData MakeCellPrism(const std::vector<std::string>& rows, float cell, float depth);

// Ring torus around y with shared, smooth vertices.
MeshData MakeTorus(float majorRadius, float minorRadius, int segments, int tubeSegments);

}  // namespace fb::test
