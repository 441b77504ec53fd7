/*
 * Keeps mesh data together with the id, version and bounding box derived alongside it, and builds
 * the shared primitives on first request. Each data change goes through MarkChanged, which raises
 * the version and refreshes the box. After an edit in place, both stay stale until the caller
 * makes that call.
 */
#include "platform/render/mesh.h"

#include <atomic>
#include <mutex>

#include "platform/slicer/mesh_primitives.h"

namespace fb {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};
}

Mesh::Mesh(MeshData data) : data_(std::move(data)), id_(g_nextMeshId++) { ComputeBounds(); }

std::shared_ptr<Mesh> Mesh::Create(MeshData data) { return std::make_shared<Mesh>(std::move(data)); }

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
  // Process-wide: one copy of each primitive for every engine (listed in engine.h).
  static std::mutex mutex;
  static std::shared_ptr<Mesh> cache[PRIMITIVE_TYPE_COUNT];
  // Held while the mesh is built, so two threads asking for the same type get one mesh. Create
  // takes no lock, so calling it here cannot deadlock.
  std::lock_guard<std::mutex> lock(mutex);
  // A reference, so the assignments below fill the cache itself.
  auto& slot = cache[static_cast<int>(type)];
  if (!slot) {
    switch (type) {
      case PrimitiveType::Box: slot = Create(MakeBox(glm::vec3(1))); break;
      // The round ones come with a coarse twin for when they are small on screen.
      case PrimitiveType::Sphere:
        slot = Create(MakeSphere(0.5f, 18, 12));
        slot->lowDetail_ = Create(MakeSphere(0.5f, 10, 7));
        break;
      case PrimitiveType::Capsule:
        slot = Create(MakeCapsule(0.5f, 2.0f, 12));
        slot->lowDetail_ = Create(MakeCapsule(0.5f, 2.0f, 6));
        break;
      case PrimitiveType::Cylinder:
        slot = Create(MakeCylinder(0.5f, 2.0f, 16));
        slot->lowDetail_ = Create(MakeCylinder(0.5f, 2.0f, 6));
        break;
      case PrimitiveType::Cone: slot = Create(MakeCone(0.5f, 1.0f, 16)); break;
      case PrimitiveType::Plane: slot = Create(MakePlane(10.0f, 10.0f)); break;
      case PrimitiveType::Quad: slot = Create(MakeQuad(1.0f, 1.0f)); break;
    }
  }
  return slot;
}

void Mesh::SetData(MeshData data) {
  data_ = std::move(data);
  MarkChanged();
}

void Mesh::MarkChanged() {
  ++version_;
  ComputeBounds();
}

void Mesh::ComputeBounds() {
  if (data_.positions.empty()) {
    boundsMin_ = boundsMax_ = glm::vec3(0);
    return;
  }
  // Starts from a real vertex, not zero: points with x from 5 to 7 give 5..7, not 0..7.
  boundsMin_ = boundsMax_ = data_.positions[0];
  for (const glm::vec3& p : data_.positions) {
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
  }
}

}  // namespace fb
