#include "platform/slicer/mesh_primitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/log.h"
#include "platform/slicer/face_normal.h"

namespace fb {
namespace {

constexpr double PI = 3.14159265358979323846;

uint32_t AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(glm::normalize(n));
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  auto& t = m.submeshes[0];
  t.push_back(a);
  t.push_back(b);
  t.push_back(c);
}

MeshData NewMesh() {
  MeshData m;
  m.submeshes.resize(1);
  return m;
}

// Direction around the y axis as (x, z). Column `segments` reuses column 0's angle so that
// seam duplicates get bit-identical positions (sin(2*pi) is not exactly zero).
glm::dvec2 RingDirection(int column, int segments) {
  const double a = 2.0 * PI * (column % segments) / segments;
  return {std::cos(a), std::sin(a)};
}

// One latitude row of a lathed round shape: polar angle from +y and a vertical offset.
struct LatheRow {
  double theta;
  float offsetY;
};

// Sphere-like surface of revolution through `rows`; the first and last rows are the poles,
// which get one vertex per column so each pole triangle has its own uv.
MeshData BuildLathe(float radius, int segments, const std::vector<LatheRow>& rows) {
  MeshData m = NewMesh();
  const int rowCount = static_cast<int>(rows.size());
  const float top = radius + rows.front().offsetY;
  const float bottom = -radius + rows.back().offsetY;
  std::vector<uint32_t> rowStart(rowCount);
  for (int r = 0; r < rowCount; ++r) {
    rowStart[r] = static_cast<uint32_t>(m.positions.size());
    const bool pole = r == 0 || r == rowCount - 1;
    const double sinT = pole ? 0.0 : std::sin(rows[r].theta);
    const double cosT = pole ? (r == 0 ? 1.0 : -1.0) : std::cos(rows[r].theta);
    const int columns = pole ? segments : segments + 1;
    for (int s = 0; s < columns; ++s) {
      const glm::dvec2 d = RingDirection(s, segments);
      const glm::vec3 n(static_cast<float>(sinT * d.x), static_cast<float>(cosT),
                        static_cast<float>(sinT * d.y));
      const glm::vec3 p = radius * n + glm::vec3(0.0f, rows[r].offsetY, 0.0f);
      const float u = (pole ? s + 0.5f : static_cast<float>(s)) / segments;
      AddVertex(m, p, n, {u, (p.y - bottom) / (top - bottom)});
    }
  }
  for (int r = 0; r + 1 < rowCount; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = rowStart[r] + s, b = rowStart[r] + s + 1;
      const uint32_t c = rowStart[r + 1] + s + 1, d = rowStart[r + 1] + s;
      // Along the row the angle grows from +x towards +z and down the rows theta grows, so
      // (a, b, c) winds clockwise seen from outside. The pole rows have one vertex per
      // column, so their side of the quad collapses and only one triangle is kept.
      if (r == 0) {
        AddTriangle(m, a, c, d);
      } else if (r + 1 == rowCount - 1) {
        AddTriangle(m, a, b, rowStart[r + 1] + s);
      } else {
        AddTriangle(m, a, b, c);
        AddTriangle(m, a, c, d);
      }
    }
  }
  return m;
}

// Flat disc of `segments` rim vertices at height y facing up (+y) or down.
void AddDisc(MeshData& m, float radius, float y, int segments, bool up) {
  const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  const uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
  const uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int s = 0; s < segments; ++s) {
    const glm::dvec2 d = RingDirection(s, segments);
    const glm::vec3 p(radius * static_cast<float>(d.x), y, radius * static_cast<float>(d.y));
    AddVertex(m, p, n, {0.5f + 0.5f * static_cast<float>(d.x), 0.5f + 0.5f * static_cast<float>(d.y)});
  }
  for (int s = 0; s < segments; ++s) {
    const uint32_t a = first + s, b = first + (s + 1) % segments;
    if (up) {
      AddTriangle(m, centre, b, a);
    } else {
      AddTriangle(m, centre, a, b);
    }
  }
}

}  // namespace

MeshData MakeBox(glm::vec3 size) {
  FB_ASSERT(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f, "MakeBox needs positive edge lengths");
  MeshData m = NewMesh();
  const glm::vec3 h = 0.5f * size;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      // Pick the in-face axes so that cross(uAxis, vAxis) is the face normal; corners are
      // written component by component so shared corners are bit-identical.
      const int ua = sign > 0.0f ? (axis + 1) % 3 : (axis + 2) % 3;
      const int va = sign > 0.0f ? (axis + 2) % 3 : (axis + 1) % 3;
      glm::vec3 n(0.0f);
      n[axis] = sign;
      uint32_t corner[4];
      const float su[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
      const float sv[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
      for (int k = 0; k < 4; ++k) {
        glm::vec3 p;
        p[axis] = sign * h[axis];
        p[ua] = su[k] * h[ua];
        p[va] = sv[k] * h[va];
        corner[k] = AddVertex(m, p, n, {0.5f * (su[k] + 1.0f), 0.5f * (sv[k] + 1.0f)});
      }
      AddTriangle(m, corner[0], corner[1], corner[2]);
      AddTriangle(m, corner[0], corner[2], corner[3]);
    }
  }
  return m;
}

MeshData MakeSphere(float radius, int segments, int rings) {
  FB_ASSERT(radius > 0.0f, "MakeSphere needs a positive radius");
  FB_ASSERT(segments >= 3 && rings >= 2, "MakeSphere needs at least 3 segments and 2 rings");
  std::vector<LatheRow> rows;
  for (int r = 0; r <= rings; ++r) rows.push_back({PI * r / rings, 0.0f});
  return BuildLathe(radius, segments, rows);
}

MeshData MakeCapsule(float radius, float height, int segments) {
  FB_ASSERT(radius > 0.0f, "MakeCapsule needs a positive radius");
  FB_ASSERT(height >= 2.0f * radius, "MakeCapsule height is tip to tip, so at least 2 * radius");
  FB_ASSERT(segments >= 3, "MakeCapsule needs at least 3 segments");
  const int hemiRings = std::max(2, segments / 4);
  const float half = 0.5f * height - radius;
  std::vector<LatheRow> rows;
  for (int k = 0; k <= hemiRings; ++k) rows.push_back({0.5 * PI * k / hemiRings, half});
  // With no straight part the two equator rows would coincide and leave a band of
  // zero-area triangles, so the lower hemisphere then starts below the equator.
  for (int k = half > 0.0f ? 0 : 1; k <= hemiRings; ++k) {
    rows.push_back({0.5 * PI + 0.5 * PI * k / hemiRings, -half});
  }
  return BuildLathe(radius, segments, rows);
}

MeshData MakeCylinder(float radius, float height, int segments) {
  FB_ASSERT(radius > 0.0f && height > 0.0f, "MakeCylinder needs a positive radius and height");
  FB_ASSERT(segments >= 3, "MakeCylinder needs at least 3 segments");
  MeshData m = NewMesh();
  const float h = 0.5f * height;
  const uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int s = 0; s <= segments; ++s) {
    const glm::dvec2 d = RingDirection(s, segments);
    const glm::vec3 n(static_cast<float>(d.x), 0.0f, static_cast<float>(d.y));
    const float u = static_cast<float>(s) / segments;
    AddVertex(m, {radius * n.x, -h, radius * n.z}, n, {u, 0.0f});
    AddVertex(m, {radius * n.x, h, radius * n.z}, n, {u, 1.0f});
  }
  for (int s = 0; s < segments; ++s) {
    const uint32_t b0 = first + 2 * s, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    AddTriangle(m, b0, t0, b1);
    AddTriangle(m, t0, t1, b1);
  }
  AddDisc(m, radius, h, segments, true);
  AddDisc(m, radius, -h, segments, false);
  return m;
}

MeshData MakeCone(float radius, float height, int segments) {
  FB_ASSERT(radius > 0.0f && height > 0.0f, "MakeCone needs a positive radius and height");
  FB_ASSERT(segments >= 3, "MakeCone needs at least 3 segments");
  MeshData m = NewMesh();
  const float h = 0.5f * height;
  // The side normal tilts up by the slope; the apex gets one vertex per segment so each
  // side triangle's tip can use the normal of its own middle.
  auto slant = [&](double angle) {
    return glm::vec3(static_cast<float>(height * std::cos(angle)), radius,
                     static_cast<float>(height * std::sin(angle)));
  };
  const uint32_t rim = static_cast<uint32_t>(m.positions.size());
  for (int s = 0; s <= segments; ++s) {
    const glm::dvec2 d = RingDirection(s, segments);
    const glm::vec3 p(radius * static_cast<float>(d.x), -h, radius * static_cast<float>(d.y));
    AddVertex(m, p, slant(2.0 * PI * (s % segments) / segments), {static_cast<float>(s) / segments, 0.0f});
  }
  const uint32_t apex = static_cast<uint32_t>(m.positions.size());
  for (int s = 0; s < segments; ++s) {
    AddVertex(m, {0.0f, h, 0.0f}, slant(2.0 * PI * (s + 0.5) / segments), {(s + 0.5f) / segments, 1.0f});
  }
  for (int s = 0; s < segments; ++s) AddTriangle(m, rim + s, apex + s, rim + s + 1);
  AddDisc(m, radius, -h, segments, false);
  return m;
}

MeshData MakeIcosphere(float radius, int subdivisions) {
  FB_ASSERT(radius > 0.0f, "MakeIcosphere needs a positive radius");
  FB_ASSERT(subdivisions >= 0 && subdivisions <= 7, "MakeIcosphere subdivisions must be in 0..7");
  const float t = static_cast<float>((1.0 + std::sqrt(5.0)) / 2.0);
  std::vector<glm::vec3> dirs = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                 {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                 {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (auto& d : dirs) d = glm::normalize(d);
  std::vector<uint32_t> tris = {0, 11, 5, 0, 5, 1,  0, 1, 7,   0, 7, 10, 0, 10, 11,
                                1, 5, 9,  5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
                                3, 9, 4,  3, 4, 2,  3, 2, 6,   3, 6, 8,  3, 8, 9,
                                4, 9, 5,  2, 4, 11, 6, 2, 10,  8, 6, 7,  9, 8, 1};
  // The solid is convex and centred, so each base face can simply be turned to face away
  // from the centre; subdivision keeps that orientation.
  for (size_t i = 0; i < tris.size(); i += 3) {
    const glm::vec3 a = dirs[tris[i]], b = dirs[tris[i + 1]], c = dirs[tris[i + 2]];
    if (glm::dot(FaceAreaVector(a, b, c), a + b + c) < 0.0f) std::swap(tris[i + 1], tris[i + 2]);
  }
  for (int level = 0; level < subdivisions; ++level) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
    auto midpoint = [&](uint32_t a, uint32_t b) {
      const auto key = std::minmax(a, b);
      auto it = midpoints.find(key);
      if (it != midpoints.end()) return it->second;
      dirs.push_back(glm::normalize(dirs[a] + dirs[b]));
      const uint32_t id = static_cast<uint32_t>(dirs.size() - 1);
      midpoints.emplace(key, id);
      return id;
    };
    std::vector<uint32_t> next;
    next.reserve(tris.size() * 4);
    for (size_t i = 0; i < tris.size(); i += 3) {
      const uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
      const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
      for (uint32_t k : {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca}) next.push_back(k);
    }
    tris = std::move(next);
  }

  // Spherical uvs need duplicates where a triangle straddles the u seam (u jumps from ~1
  // back to 0) and at the poles, where u is undefined and each triangle wants its own.
  MeshData m = NewMesh();
  auto baseU = [](glm::vec3 d) {
    const double u = std::atan2(static_cast<double>(d.z), static_cast<double>(d.x)) / (2.0 * PI);
    return static_cast<float>(u < 0.0 ? u + 1.0 : u);
  };
  auto v = [](glm::vec3 d) { return static_cast<float>(0.5 + std::asin(std::clamp(d.y, -1.0f, 1.0f)) / PI); };
  std::map<std::pair<uint32_t, float>, uint32_t> emitted;
  for (size_t i = 0; i < tris.size(); i += 3) {
    float u[3];
    bool pole[3];
    float lo = 2.0f, hi = -1.0f;
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 d = dirs[tris[i + k]];
      pole[k] = std::abs(d.x) < 1e-6f && std::abs(d.z) < 1e-6f;
      u[k] = baseU(d);
      if (!pole[k]) {
        lo = std::min(lo, u[k]);
        hi = std::max(hi, u[k]);
      }
    }
    float sum = 0.0f;
    int count = 0;
    for (int k = 0; k < 3; ++k) {
      if (pole[k]) continue;
      if (hi - lo > 0.5f && u[k] < 0.5f) u[k] += 1.0f;
      sum += u[k];
      ++count;
    }
    for (int k = 0; k < 3; ++k) {
      if (pole[k]) u[k] = sum / count;
    }
    uint32_t out[3];
    for (int k = 0; k < 3; ++k) {
      const uint32_t id = tris[i + k];
      auto [it, fresh] = emitted.try_emplace({id, u[k]}, 0u);
      if (fresh) it->second = AddVertex(m, radius * dirs[id], dirs[id], {u[k], v(dirs[id])});
      out[k] = it->second;
    }
    AddTriangle(m, out[0], out[1], out[2]);
  }
  return m;
}

MeshData MakePlane(float sizeX, float sizeZ) {
  FB_ASSERT(sizeX > 0.0f && sizeZ > 0.0f, "MakePlane needs positive sizes");
  MeshData m = NewMesh();
  const float x = 0.5f * sizeX, z = 0.5f * sizeZ;
  const glm::vec3 n(0.0f, 1.0f, 0.0f);
  const uint32_t a = AddVertex(m, {-x, 0.0f, -z}, n, {0.0f, 0.0f});
  const uint32_t b = AddVertex(m, {-x, 0.0f, z}, n, {0.0f, 1.0f});
  const uint32_t c = AddVertex(m, {x, 0.0f, z}, n, {1.0f, 1.0f});
  const uint32_t d = AddVertex(m, {x, 0.0f, -z}, n, {1.0f, 0.0f});
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
  return m;
}

MeshData MakeQuad(float width, float height) {
  FB_ASSERT(width > 0.0f && height > 0.0f, "MakeQuad needs positive sizes");
  MeshData m = NewMesh();
  const float x = 0.5f * width, y = 0.5f * height;
  const glm::vec3 n(0.0f, 0.0f, -1.0f);
  const uint32_t a = AddVertex(m, {-x, -y, 0.0f}, n, {0.0f, 0.0f});
  const uint32_t b = AddVertex(m, {-x, y, 0.0f}, n, {0.0f, 1.0f});
  const uint32_t c = AddVertex(m, {x, y, 0.0f}, n, {1.0f, 1.0f});
  const uint32_t d = AddVertex(m, {x, -y, 0.0f}, n, {1.0f, 0.0f});
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
  return m;
}

}  // namespace fb
