// Counts heap allocations made while cutting, to hold the slicer to reusing its scratch
// buffers. Replacing the global allocator covers every test in this program, which is fine:
// it only counts while a window is open.
#include <gtest/gtest.h>

#include "platform/slicer/mesh_primitives.h"
#include "platform/slicer/mesh_slicer.h"
#include "support/allocation_counter.h"
#include "test_meshes.h"

namespace fb {
namespace {

TEST(MeshSlicerAllocationTest, RepeatedCutsAllocateOnlyTheReturnedPieces) {
  const MeshData meshes[] = {MakeIcosphere(0.5f, 2), test::MakeCellPrism({"XXX", "X.X", "XXX"}, 0.3f, 0.3f)};
  MeshSlicer slicer;
  for (const MeshData& mesh : meshes) {
    const glm::vec3 normal = glm::normalize(glm::vec3(0.3f, 1.0f, 0.4f));
    slicer.Slice(mesh, {0.01f, 0.02f, 0.0f}, normal, {0, 0, 1, 1});  // warms the scratch buffers up
    SliceResult r;
    const int allocations =
        test::AllocationsDuring([&] { r = slicer.Slice(mesh, {0.01f, 0.02f, 0.0f}, normal, {0, 0, 1, 1}); });
    ASSERT_TRUE(r.cut);
    // Per piece: positions, normals, uvs, the submesh list and one list per submesh.
    const int pieceVectors = 4 + static_cast<int>(mesh.submeshes.size()) + 1;
    EXPECT_LE(allocations, 2 * pieceVectors);
  }
}

}  // namespace
}  // namespace fb
