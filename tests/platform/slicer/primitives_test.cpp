/*
 * Checks the mesh builders by their geometry, without comparing vertex lists. One parameterized
 * test builds each closed shape from ClosedCases, passes it through the shared mesh checks and
 * measures its volume, which means something only for a closed mesh. Separate tests cover what
 * that leaves out: vertices lying on the round surface, the triangle count of icospheres, and the
 * flat sheets, which enclose nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "mesh_checks.h"
#include "platform/slicer/face_normal.h"
#include "platform/slicer/mesh_primitives.h"

namespace fb {
namespace {

constexpr double PI = 3.14159265358979323846;

// Volume of a regular n-gon prism/pyramid base: the builders' rims are inscribed polygons.
double PolygonArea(double r, int n) { return 0.5 * n * r * r * std::sin(2.0 * PI / n); }

struct ClosedCase {
  const char* name;
  std::function<MeshData()> build;
  double volume;        // of the ideal shape
  double minFraction;   // the tessellation must keep at least this fraction of it
  bool exact;           // tessellated exactly (flat faces): volume must match to float accuracy
};

std::vector<ClosedCase> ClosedCases() {
  const double sphere = 4.0 / 3.0 * PI * 0.125;  // radius 0.5
  // The capsule arguments are radius and full height: 1.0 - 2 * 0.2 leaves a straight part of 0.6,
  // and with 0.3 and 0.6 none is left. Cylinder and cone can be exact because their volume is
  // taken from the polygon rim; spheres and capsules are measured against the smooth shape, so
  // coarse ones need a low minFraction.
  return {
      {"Box", [] { return MakeBox({1.0f, 2.0f, 3.0f}); }, 6.0, 1.0, true},
      {"UvSphere", [] { return MakeSphere(0.5f, 32, 16); }, sphere, 0.97, false},
      {"CoarseUvSphere", [] { return MakeSphere(0.5f, 3, 2); }, sphere, 0.1, false},
      {"Snowball", [] { return MakeIcosphere(0.5f, 2); }, sphere, 0.95, false},
      {"Icosahedron", [] { return MakeIcosphere(0.5f, 0); }, sphere, 0.6, false},
      {"Capsule", [] { return MakeCapsule(0.2f, 1.0f, 24); }, PI * 0.04 * 0.6 + 4.0 / 3.0 * PI * 0.008, 0.97, false},
      {"CapsuleWithoutStraight", [] { return MakeCapsule(0.3f, 0.6f, 16); }, 4.0 / 3.0 * PI * 0.027, 0.9, false},
      {"Cylinder", [] { return MakeCylinder(0.3f, 1.2f, 24); }, PolygonArea(0.3, 24) * 1.2, 1.0, true},
      {"Cone", [] { return MakeCone(0.4f, 1.0f, 20); }, PolygonArea(0.4, 20) * 1.0 / 3.0, 1.0, true},
  };
}

class ClosedPrimitiveTest : public testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedPrimitiveTest, IsClosedOutwardAndEnclosesTheRightVolume) {
  const MeshData mesh = GetParam().build();
  // Fatal, as the loops below read submesh 0 and index normals and uvs by position.
  ASSERT_EQ(mesh.submeshes.size(), 1u);
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
  ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
  EXPECT_EQ(test::ClosednessProblem(mesh, 1e-6f), "");
  EXPECT_EQ(test::NormalProblem(mesh), "");

  const double volume = test::SignedVolume(mesh);
  if (GetParam().exact) {
    // The tolerance is relative: for the box of volume 6 it is 6e-5.
    EXPECT_NEAR(volume, GetParam().volume, 1e-5 * GetParam().volume);
  } else {
    // An inscribed tessellation can only lose volume.
    EXPECT_LE(volume, GetParam().volume * (1.0 + 1e-6));
    EXPECT_GE(volume, GetParam().volume * GetParam().minFraction);
  }

  // Every shape is convex and centred on the origin, so outward means away from it.
  const auto& tris = mesh.submeshes[0];
  for (size_t i = 0; i < tris.size(); i += 3) {
    const glm::vec3 a = mesh.positions[tris[i]], b = mesh.positions[tris[i + 1]], c = mesh.positions[tris[i + 2]];
    // a + b + c is three times the triangle's centre; only the sign matters, so it is not divided.
    ASSERT_GT(glm::dot(FaceNormal(a, b, c), a + b + c), 0.0f) << "triangle " << i / 3;
  }
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    EXPECT_GT(glm::dot(mesh.normals[i], mesh.positions[i]), 0.0f) << "vertex " << i;
    EXPECT_TRUE(std::isfinite(mesh.uvs[i].x) && std::isfinite(mesh.uvs[i].y));
  }
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Primitives, ClosedPrimitiveTest, testing::ValuesIn(ClosedCases()),
                         [](const testing::TestParamInfo<ClosedCase>& info) { return info.param.name; });

TEST(PrimitiveTest, RoundShapesKeepTheirVerticesOnTheSurface) {
  for (const MeshData& mesh : {MakeSphere(0.7f, 12, 7), MakeIcosphere(0.7f, 3)}) {
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
      EXPECT_NEAR(glm::length(mesh.positions[i]), 0.7f, 1e-5f);
      EXPECT_NEAR(glm::dot(mesh.normals[i], mesh.positions[i] / 0.7f), 1.0f, 1e-5f);
    }
  }
  const MeshData capsule = MakeCapsule(0.25f, 2.0f, 12);
  for (const glm::vec3& p : capsule.positions) {
    // The nearest point on the capsule's inner segment, whose half length is 2.0 / 2 - 0.25 =
    // 0.75. In the caps it is the centre of the half sphere.
    const glm::vec3 axis(0.0f, std::clamp(p.y, -0.75f, 0.75f), 0.0f);
    EXPECT_NEAR(glm::length(p - axis), 0.25f, 1e-5f);
    EXPECT_LE(std::abs(p.y), 1.0f + 1e-6f);
  }
}

TEST(PrimitiveTest, IcosphereSubdivisionQuadruplesTriangles) {
  int expected = 20;
  // Expects 20, 80, 320 and 1280 triangles for 0 to 3 subdivisions.
  for (int s = 0; s <= 3; ++s, expected *= 4) {
    EXPECT_EQ(MakeIcosphere(1.0f, s).TriangleCount(), static_cast<size_t>(expected)) << "subdivisions " << s;
  }
}

TEST(PrimitiveTest, FlatSheetsFaceTheirDocumentedSide) {
  struct Case {
    const char* name;
    MeshData mesh;
    glm::vec3 facing;
    float area;
  };
  const Case cases[] = {
      {"Plane", MakePlane(2.0f, 3.0f), {0.0f, 1.0f, 0.0f}, 6.0f},
      {"Quad", MakeQuad(1.5f, 0.5f), {0.0f, 0.0f, -1.0f}, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& tris = c.mesh.submeshes.at(0);
    ASSERT_EQ(tris.size(), 6u);
    float area = 0.0f;
    for (size_t i = 0; i < tris.size(); i += 3) {
      const glm::vec3 a = c.mesh.positions[tris[i]], b = c.mesh.positions[tris[i + 1]], d = c.mesh.positions[tris[i + 2]];
      EXPECT_NEAR(glm::dot(FaceNormal(a, b, d), c.facing), 1.0f, 1e-6f);
      // The area vector is as long as the triangle's area, so the two halves of the 2 x 3 plane
      // add up to 6.
      area += glm::length(FaceAreaVector(a, b, d));
    }
    EXPECT_NEAR(area, c.area, 1e-5f);
    for (size_t i = 0; i < c.mesh.positions.size(); ++i) {
      EXPECT_EQ(c.mesh.normals[i], c.facing);
      EXPECT_EQ(glm::dot(c.mesh.positions[i], c.facing), 0.0f);  // centred on the origin
      EXPECT_TRUE(c.mesh.uvs[i].x == 0.0f || c.mesh.uvs[i].x == 1.0f);
      EXPECT_TRUE(c.mesh.uvs[i].y == 0.0f || c.mesh.uvs[i].y == 1.0f);
    }
  }
  // The quad's texture reads left to right and bottom to top for the camera it faces.
  const MeshData quad = MakeQuad(2.0f, 2.0f);
  // Corners are at -1 and 1, so for example (1, -1) must carry uv (1, 0).
  for (size_t i = 0; i < quad.positions.size(); ++i) {
    EXPECT_EQ(quad.uvs[i].x, quad.positions[i].x > 0.0f ? 1.0f : 0.0f);
    EXPECT_EQ(quad.uvs[i].y, quad.positions[i].y > 0.0f ? 1.0f : 0.0f);
  }
}

}  // namespace
}  // namespace fb
