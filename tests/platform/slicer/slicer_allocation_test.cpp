// Counts heap allocations made while cutting, to hold the slicer to reusing its scratch
// buffers. Replacing the global allocator covers every test in this program, which is fine:
// it only counts while a window is open.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/slicer/mesh_primitives.h"
#include "platform/slicer/mesh_slicer.h"
#include "test_meshes.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC sees free() inside a replaced operator delete and takes it for a new/free mismatch;
// here new is malloc underneath, so the pair is correct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace fb {
namespace {

TEST(MeshSlicerAllocationTest, RepeatedCutsAllocateOnlyTheReturnedPieces) {
  const MeshData meshes[] = {MakeIcosphere(0.5f, 2), test::MakeCellPrism({"XXX", "X.X", "XXX"}, 0.3f, 0.3f)};
  MeshSlicer slicer;
  for (const MeshData& mesh : meshes) {
    const glm::vec3 normal = glm::normalize(glm::vec3(0.3f, 1.0f, 0.4f));
    slicer.Slice(mesh, {0.01f, 0.02f, 0.0f}, normal, {0, 0, 1, 1});  // warms the scratch buffers up
    allocations = 0;
    counting = true;
    const SliceResult r = slicer.Slice(mesh, {0.01f, 0.02f, 0.0f}, normal, {0, 0, 1, 1});
    counting = false;
    ASSERT_TRUE(r.cut);
    // Per piece: positions, normals, uvs, the submesh list and one list per submesh.
    const int pieceVectors = 4 + static_cast<int>(mesh.submeshes.size()) + 1;
    EXPECT_LE(allocations.load(), 2 * pieceVectors);
  }
}

}  // namespace
}  // namespace fb
