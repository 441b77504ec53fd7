#pragma once
// What one cut of a mesh produces. Both pieces are in the source mesh's local frame (metres)
// and are owned by the caller. Each piece holds the source submeshes, clipped and in the same
// order, followed by one extra submesh with the cap that closes the cut face.
#include "platform/slicer/mesh_data.h"

namespace fb {

struct SliceResult {
  bool cut = false;    // false: the plane missed or only grazed the mesh; both pieces are empty
  MeshData positive;   // the piece on the side the plane normal points to
  MeshData negative;   // the piece behind the plane
};

}  // namespace fb
