#include "platform/slicer/mesh_slicer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/log.h"
#include "platform/slicer/face_normal.h"

namespace fb {
namespace {

constexpr uint32_t NONE = 0xffffffffu;
// How close to the plane a vertex must be to count as on it, relative to the mesh's size:
// well above float noise for game-sized meshes, far below anything a player could see.
constexpr float RELATIVE_EPSILON = 1e-5f;
constexpr float MIN_EPSILON = 1e-7f;
// A piece thinner than this (relative to the mesh's size) is a sliver that would only make
// trouble as a rigid body, so such a cut is refused.
constexpr float RELATIVE_MIN_THICKNESS = 1e-4f;

// +0 and -0 compare equal, so they must hash equal too.
uint32_t FloatBits(float f) {
  if (f == 0.0f) return 0;
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

uint64_t PositionHash(glm::vec3 p) {
  return ((static_cast<uint64_t>(FloatBits(p.x)) << 32) | FloatBits(p.y)) ^
         (static_cast<uint64_t>(FloatBits(p.z)) * 0x9e3779b97f4a7c15ull);
}

uint64_t PairKey(uint32_t a, uint32_t b) {
  const uint32_t lo = std::min(a, b), hi = std::max(a, b);
  return (static_cast<uint64_t>(lo) << 32) | hi;
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

SliceResult MeshSlicer::Slice(const MeshData& mesh, glm::vec3 planePoint, glm::vec3 planeNormal,
                              glm::vec4 capUvRect) {
  SliceResult result;
  if (mesh.Empty() || !IsUsable(mesh)) return result;
  const float length = glm::length(planeNormal);
  if (!std::isfinite(length) || length <= 0.0f || !Finite(planePoint)) {
    Log("MeshSlicer: unusable cutting plane (normal %g %g %g); not cutting", planeNormal.x, planeNormal.y,
        planeNormal.z);
    return result;
  }
  normal_ = planeNormal / length;
  src_ = &mesh;
  if (Classify(planePoint, normal_)) {
    ResetPieces();
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
      const auto& tris = mesh.submeshes[s];
      for (size_t i = 0; i < tris.size(); i += 3) ClipTriangle(s, tris[i], tris[i + 1], tris[i + 2]);
    }
    // Vertices on both sides do not guarantee triangles on both sides (stray vertices).
    if (positive_.TriangleCount() > 0 && negative_.TriangleCount() > 0) {
      BuildCaps(planePoint, normal_, capUvRect);
      result.cut = true;
      result.positive = positive_;
      result.negative = negative_;
    }
  }
  src_ = nullptr;
  return result;
}

bool MeshSlicer::IsUsable(const MeshData& mesh) const {
  const size_t n = mesh.positions.size();
  if (mesh.normals.size() != n || mesh.uvs.size() != n) {
    Log("MeshSlicer: mesh has %zu positions, %zu normals, %zu uvs; not cutting", n, mesh.normals.size(),
        mesh.uvs.size());
    return false;
  }
  if (n >= NONE) {
    Log("MeshSlicer: mesh has too many vertices (%zu); not cutting", n);
    return false;
  }
  for (const auto& tris : mesh.submeshes) {
    if (tris.size() % 3 != 0) {
      Log("MeshSlicer: submesh index count %zu is not a multiple of 3; not cutting", tris.size());
      return false;
    }
    for (uint32_t i : tris) {
      if (i >= n) {
        Log("MeshSlicer: index %u out of range (%zu vertices); not cutting", i, n);
        return false;
      }
    }
  }
  return true;
}

bool MeshSlicer::Classify(glm::vec3 planePoint, glm::vec3 normal) {
  const auto& pos = src_->positions;
  const size_t n = pos.size();
  glm::vec3 lo = pos[0], hi = pos[0];
  for (const glm::vec3& p : pos) {
    if (!Finite(p)) {
      Log("MeshSlicer: mesh has non-finite positions; not cutting");
      return false;
    }
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec3 extent = hi - lo;
  const float size = std::max({extent.x, extent.y, extent.z});
  epsilon_ = std::max(MIN_EPSILON, RELATIVE_EPSILON * size);
  const float minThickness = std::max(MIN_EPSILON, RELATIVE_MIN_THICKNESS * size);

  distance_.resize(n);
  side_.resize(n);
  float lowest = 0.0f, highest = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const float d = glm::dot(pos[i] - planePoint, normal);
    distance_[i] = d;
    side_[i] = d > epsilon_ ? 1 : (d < -epsilon_ ? -1 : 0);
    lowest = std::min(lowest, d);
    highest = std::max(highest, d);
  }
  if (highest < minThickness || lowest > -minThickness) return false;

  weldTable_.Reset(n);
  weld_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    weld_[i] = weldTable_.FindOrInsert(PositionHash(pos[i]), i, [&](uint32_t j) { return pos[j] == pos[i]; });
  }
  return true;
}

void MeshSlicer::ResetPieces() {
  const size_t n = src_->positions.size();
  for (MeshData* piece : {&positive_, &negative_}) {
    piece->positions.clear();
    piece->normals.clear();
    piece->uvs.clear();
    piece->submeshes.resize(src_->submeshes.size() + 1);
    for (auto& tris : piece->submeshes) tris.clear();
  }
  positiveOf_.assign(n, NONE);
  negativeOf_.assign(n, NONE);
  cutEdges_.clear();
  capKeys_.clear();
  capPositions_.clear();
  capEdges_.clear();
  edgeTable_.Reset(64);
  capTable_.Reset(64);
}

void MeshSlicer::ClipTriangle(size_t submesh, uint32_t i0, uint32_t i1, uint32_t i2) {
  // A triangle that reuses a vertex has no area, and its edges cancel among themselves.
  if (i0 == i1 || i1 == i2 || i2 == i0) return;
  const uint32_t v[3] = {i0, i1, i2};
  const int s[3] = {side_[i0], side_[i1], side_[i2]};
  auto at = [&](int k) { return Corner{v[k % 3], false}; };
  int positive = 0, negative = 0, zero = 0;
  for (int k = 0; k < 3; ++k) {
    positive += s[k] > 0;
    negative += s[k] < 0;
    zero += s[k] == 0;
  }

  if (zero == 3) {
    // A face lying in the plane belongs to the piece it bounds: facing against the normal,
    // the solid is on the positive side of it.
    const auto& p = src_->positions;
    const bool toPositive = glm::dot(FaceAreaVector(p[i0], p[i1], p[i2]), normal_) < 0.0f;
    Emit(toPositive, submesh, at(0), at(1), at(2));
    if (toPositive) {
      for (int k = 0; k < 3; ++k) AddBoundary(at(k), at(k + 1));
    }
    return;
  }
  if (positive == 0 || negative == 0) {
    const bool toPositive = negative == 0;
    Emit(toPositive, submesh, at(0), at(1), at(2));
    if (toPositive && zero == 2) {
      for (int k = 0; k < 3; ++k) {
        if (s[k] == 0 && s[(k + 1) % 3] == 0) AddBoundary(at(k), at(k + 1));
      }
    }
    return;
  }
  if (zero == 1) {
    // The plane runs from the on-plane corner to a point on the opposite edge.
    const int k = s[0] == 0 ? 0 : (s[1] == 0 ? 1 : 2);
    const Corner z = at(k), b = at(k + 1), c = at(k + 2);
    const Corner x{CutEdgeOf(b.index, c.index), true};
    const bool bPositive = s[(k + 1) % 3] > 0;
    Emit(bPositive, submesh, z, b, x);
    Emit(!bPositive, submesh, z, x, c);
    if (bPositive) {
      AddBoundary(x, z);
    } else {
      AddBoundary(z, x);
    }
    return;
  }
  // One corner alone on its side: a triangle there and a quad (two triangles) on the other.
  const int k = s[0] == s[1] ? 2 : (s[0] == s[2] ? 1 : 0);
  const Corner a = at(k), b = at(k + 1), c = at(k + 2);
  const Corner x{CutEdgeOf(a.index, b.index), true};
  const Corner y{CutEdgeOf(a.index, c.index), true};
  const bool aPositive = s[k] > 0;
  Emit(aPositive, submesh, a, x, y);
  Emit(!aPositive, submesh, x, b, c);
  Emit(!aPositive, submesh, x, c, y);
  if (aPositive) {
    AddBoundary(x, y);
  } else {
    AddBoundary(y, x);
  }
}

uint32_t MeshSlicer::CutEdgeOf(uint32_t a, uint32_t b) {
  const uint64_t key = PairKey(a, b);
  const uint32_t fresh = static_cast<uint32_t>(cutEdges_.size());
  const uint32_t found = edgeTable_.FindOrInsert(key, fresh, [&](uint32_t j) { return cutEdges_[j].key == key; });
  if (found != fresh) return found;

  const uint32_t from = a, to = b;
  const auto& m = *src_;
  const float t = distance_[from] / (distance_[from] - distance_[to]);
  const glm::vec3 position = m.positions[from] + t * (m.positions[to] - m.positions[from]);
  // Every copy of this edge (hard edges, uv seams) shares one cap point and takes its
  // position from it, so the pieces' skins and caps meet bit for bit.
  const uint32_t capPoint = CapPointOf(PairKey(weld_[from], weld_[to]), position);
  glm::vec3 normal = m.normals[from] + t * (m.normals[to] - m.normals[from]);
  const float length = glm::length(normal);
  normal = length > 1e-12f ? normal / length : m.normals[from];
  const glm::vec2 uv = m.uvs[from] + t * (m.uvs[to] - m.uvs[from]);

  CutEdge edge{key, 0, 0, capPoint};
  for (MeshData* piece : {&positive_, &negative_}) {
    (piece == &positive_ ? edge.positive : edge.negative) = static_cast<uint32_t>(piece->positions.size());
    piece->positions.push_back(capPositions_[capPoint]);
    piece->normals.push_back(normal);
    piece->uvs.push_back(uv);
  }
  cutEdges_.push_back(edge);
  return fresh;
}

uint32_t MeshSlicer::CapPointOfVertex(uint32_t v) {
  return CapPointOf(PairKey(weld_[v], weld_[v]), src_->positions[v]);
}

uint32_t MeshSlicer::CapPointOf(uint64_t key, glm::vec3 position) {
  const uint32_t fresh = static_cast<uint32_t>(capKeys_.size());
  const uint32_t found = capTable_.FindOrInsert(key, fresh, [&](uint32_t j) { return capKeys_[j] == key; });
  if (found == fresh) {
    capKeys_.push_back(key);
    capPositions_.push_back(position);
  }
  return found;
}

uint32_t MeshSlicer::CapPoint(Corner c) { return c.onEdge ? cutEdges_[c.index].capPoint : CapPointOfVertex(c.index); }

uint32_t MeshSlicer::PieceVertex(bool positive, Corner c) {
  if (c.onEdge) return positive ? cutEdges_[c.index].positive : cutEdges_[c.index].negative;
  uint32_t& mapped = positive ? positiveOf_[c.index] : negativeOf_[c.index];
  if (mapped == NONE) {
    MeshData& piece = positive ? positive_ : negative_;
    mapped = static_cast<uint32_t>(piece.positions.size());
    piece.positions.push_back(src_->positions[c.index]);
    piece.normals.push_back(src_->normals[c.index]);
    piece.uvs.push_back(src_->uvs[c.index]);
  }
  return mapped;
}

void MeshSlicer::Emit(bool positive, size_t submesh, Corner a, Corner b, Corner c) {
  auto& tris = (positive ? positive_ : negative_).submeshes[submesh];
  tris.push_back(PieceVertex(positive, a));
  tris.push_back(PieceVertex(positive, b));
  tris.push_back(PieceVertex(positive, c));
}

void MeshSlicer::AddBoundary(Corner from, Corner to) {
  // The cap must run against the skin's boundary edge to close the positive piece.
  capEdges_.push_back({CapPoint(to), CapPoint(from)});
}

void MeshSlicer::BuildCaps(glm::vec3 planePoint, glm::vec3 normal, glm::vec4 capUvRect) {
  if (capEdges_.empty()) return;
  // With cross(u, v) = -normal, triangles counter-clockwise in (u, v) face out of the
  // positive piece under fb::FaceNormal.
  const glm::dvec3 n(normal);
  const glm::dvec3 helper = std::abs(n.x) < 0.9 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
  const glm::dvec3 u = glm::normalize(glm::cross(helper, n));
  const glm::dvec3 v = glm::cross(u, n);
  cap2d_.resize(capPositions_.size());
  for (size_t i = 0; i < capPositions_.size(); ++i) {
    const glm::dvec3 d = glm::dvec3(capPositions_[i]) - glm::dvec3(planePoint);
    cap2d_[i] = {glm::dot(d, u), glm::dot(d, v)};
  }
  capTriangles_.clear();
  if (!triangulator_.Triangulate(cap2d_, capEdges_, capTriangles_)) {
    Log("MeshSlicer: the cut outline does not close (open or inside-out mesh); part of the cap is missing");
  }
  if (capTriangles_.empty()) return;

  glm::dvec2 lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
  for (uint32_t id : capTriangles_) {
    lo = glm::min(lo, cap2d_[id]);
    hi = glm::max(hi, cap2d_[id]);
  }
  const glm::dvec2 size = hi - lo;
  capVertexPositive_.assign(capPositions_.size(), NONE);
  capVertexNegative_.assign(capPositions_.size(), NONE);
  auto capVertex = [&](bool positive, uint32_t id) {
    uint32_t& mapped = positive ? capVertexPositive_[id] : capVertexNegative_[id];
    if (mapped != NONE) return mapped;
    MeshData& piece = positive ? positive_ : negative_;
    mapped = static_cast<uint32_t>(piece.positions.size());
    double fx = size.x > 0.0 ? (cap2d_[id].x - lo.x) / size.x : 0.0;
    const double fy = size.y > 0.0 ? (cap2d_[id].y - lo.y) / size.y : 0.0;
    // Seen from outside, the positive cap has u running the other way, so mirror it to
    // keep the cap texture reading the same way round on both pieces.
    if (positive) fx = 1.0 - fx;
    piece.positions.push_back(capPositions_[id]);
    piece.normals.push_back(positive ? -normal : normal);
    piece.uvs.push_back({capUvRect.x + static_cast<float>(fx) * (capUvRect.z - capUvRect.x),
                         capUvRect.y + static_cast<float>(fy) * (capUvRect.w - capUvRect.y)});
    return mapped;
  };
  auto& positiveCap = positive_.submeshes.back();
  auto& negativeCap = negative_.submeshes.back();
  for (size_t i = 0; i < capTriangles_.size(); i += 3) {
    const uint32_t a = capTriangles_[i], b = capTriangles_[i + 1], c = capTriangles_[i + 2];
    positiveCap.push_back(capVertex(true, a));
    positiveCap.push_back(capVertex(true, b));
    positiveCap.push_back(capVertex(true, c));
    negativeCap.push_back(capVertex(false, a));
    negativeCap.push_back(capVertex(false, c));
    negativeCap.push_back(capVertex(false, b));
  }
}

}  // namespace fb
