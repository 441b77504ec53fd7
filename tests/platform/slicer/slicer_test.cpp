/*
 * Cuts meshes with planes and judges the pieces by their geometry rather than by stored results.
 * CheckSlice does most of the work: it decides from the vertices' distances to the plane whether a
 * cut is required, calls Slice, then tests volume, closedness, normals, sides and cap. The
 * parameterized tests feed it seeded random planes and a table test feeds it planes lying on
 * vertices, edges and faces; other tests call Slice directly for misses, bad input and exact cap
 * or interpolation values. The cap checks rely on a piece holding the source's submeshes in front
 * and the cap as its last one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "mesh_checks.h"
#include "platform/core/log.h"
#include "platform/slicer/face_normal.h"
#include "platform/slicer/mesh_primitives.h"
#include "platform/slicer/mesh_slicer.h"
#include "test_meshes.h"

namespace fb {
namespace {

// Lower uv corner in x and y, upper corner in z and w. It covers only u 0.25 to 0.75 and v 0.5 to
// 1, so cap uvs left in the plain 0 to 1 range would fall outside it and fail.
const glm::vec4 CAP_RECT(0.25f, 0.5f, 0.75f, 1.0f);

// The mesh is held as a builder, so listing the cases builds no geometry; a test calls build when
// it runs. The name becomes part of the test's name, so it must be unique and limited to letters,
// digits and underscores.
struct MeshCase {
  const char* name;
  std::function<MeshData()> build;
};

std::vector<MeshCase> SliceableMeshes() {
  return {
      {"Box", [] { return MakeBox({1.0f, 0.6f, 1.4f}); }},
      {"Snowball", [] { return MakeIcosphere(0.5f, 2); }},
      {"UvSphere", [] { return MakeSphere(0.5f, 24, 12); }},
      {"Capsule", [] { return MakeCapsule(0.2f, 1.0f, 16); }},
      {"Cylinder", [] { return MakeCylinder(0.3f, 1.0f, 20); }},
      {"Cone", [] { return MakeCone(0.4f, 1.0f, 12); }},
      {"LPrism", [] { return test::MakeCellPrism({"X..", "X..", "XXX"}, 0.3f, 0.5f); }},
      {"UPrism", [] { return test::MakeCellPrism({"X.X", "X.X", "XXX"}, 0.3f, 0.5f); }},
      {"SquareRing", [] { return test::MakeCellPrism({"XXXX", "X..X", "X..X", "XXXX"}, 0.25f, 0.4f); }},
      {"Torus", [] { return test::MakeTorus(0.6f, 0.2f, 24, 12); }},
  };
}

// Componentwise minimum of the positions, one corner of the bounding box. An empty mesh gives
// +INFINITY, so callers need a mesh with vertices.
glm::vec3 Lower(const MeshData& m) {
  glm::vec3 lo(INFINITY);
  for (const glm::vec3& p : m.positions) lo = glm::min(lo, p);
  return lo;
}

glm::vec3 Upper(const MeshData& m) {
  glm::vec3 hi(-INFINITY);
  for (const glm::vec3& p : m.positions) hi = glm::max(hi, p);
  return hi;
}

// Sums the triangle areas of the last submesh, which is the cap only on a piece that Slice
// returned; on a source mesh it would measure ordinary skin. An empty last submesh gives 0, but
// the piece must have at least one submesh.
double CapArea(const MeshData& piece) {
  double area = 0.0;
  const auto& cap = piece.submeshes.back();
  for (size_t i = 0; i < cap.size(); i += 3) {
    area += glm::length(FaceAreaVector(piece.positions[cap[i]], piece.positions[cap[i + 1]], piece.positions[cap[i + 2]]));
  }
  return area;
}

// Everything a cut must satisfy, whatever the mesh and plane. Returns whether it was cut.
bool CheckSlice(MeshSlicer& slicer, const MeshData& source, glm::vec3 point, glm::vec3 normal) {
  // With a unit normal the dot products below are distances in mesh units, comparable with
  // tolerances scaled by size. Callers may therefore pass normals such as (1, 1, 0).
  normal = glm::normalize(normal);
  const float size = test::MeshSize(source);
  const float onPlane = 1e-5f * size;
  float lowest = INFINITY, highest = -INFINITY;
  // Signed distances of the furthest vertices on either side of the plane. They predict the
  // outcome without asking the slicer.
  for (const glm::vec3& p : source.positions) {
    lowest = std::min(lowest, glm::dot(p - point, normal));
    highest = std::max(highest, glm::dot(p - point, normal));
  }
  const SliceResult r = slicer.Slice(source, point, normal, CAP_RECT);
  // The two predictions leave a band where either answer passes. For a mesh of size 1, more than
  // 0.001 on both sides must cut and less than 0.0001 on one side must not; a plane 0.0005 below
  // the top may do either.
  if (highest > 1e-3f * size && lowest < -1e-3f * size) {
    EXPECT_TRUE(r.cut) << "the plane goes through the mesh";
  }
  if (highest < 1e-4f * size || lowest > -1e-4f * size) {
    EXPECT_FALSE(r.cut) << "the mesh lies on one side, give or take a sliver";
  }
  if (!r.cut) {
    EXPECT_TRUE(r.positive.Empty() && r.negative.Empty());
    return false;
  }

  // Cutting only divides the solid, so the volumes must add up to the source's. Both caps cover
  // the same cross-section, so their areas must agree as well.
  const double volume = test::SignedVolume(source);
  const double positiveVolume = test::SignedVolume(r.positive), negativeVolume = test::SignedVolume(r.negative);
  EXPECT_GT(positiveVolume, 0.0);
  EXPECT_GT(negativeVolume, 0.0);
  EXPECT_NEAR(positiveVolume + negativeVolume, volume, 1e-4 * volume);
  EXPECT_NEAR(CapArea(r.positive), CapArea(r.negative), 1e-4 * size * size);

  for (const MeshData* piece : {&r.positive, &r.negative}) {
    const bool positive = piece == &r.positive;
    SCOPED_TRACE(positive ? "positive piece" : "negative piece");
    // The checks below index normals and uvs by position and treat the last submesh as the cap, so
    // mismatched arrays have to stop here. The result is still true because the mesh was cut; the
    // caller learns of the problem from the recorded failure.
    if (piece->submeshes.size() != source.submeshes.size() + 1 || piece->normals.size() != piece->positions.size() ||
        piece->uvs.size() != piece->positions.size()) {
      ADD_FAILURE() << "piece arrays do not match: " << piece->submeshes.size() << " submeshes, "
                    << piece->positions.size() << " positions, " << piece->normals.size() << " normals, "
                    << piece->uvs.size() << " uvs";
      return true;
    }
    // Pieces are welded exactly (cut points are shared, not recomputed), so the weld
    // tolerance can sit below float spacing; real cut slivers can be a micrometre wide.
    EXPECT_EQ(test::ClosednessProblem(*piece, 1e-9f * size), "");
    // Submeshes from the source's count on are skipped, which leaves out just the new cap. Its
    // normals get the stricter test below.
    EXPECT_EQ(test::NormalProblem(*piece, source.submeshes.size()), "");
    for (const glm::vec3& p : piece->positions) {
      const float d = glm::dot(p - point, normal);
      if (positive) {
        EXPECT_GE(d, -onPlane);
      } else {
        EXPECT_LE(d, onPlane);
      }
    }
    // The positive piece lies on the side the normal points to, so its cap faces back against the
    // normal; the negative piece's cap faces along it.
    const glm::vec3 outward = positive ? -normal : normal;
    const auto& cap = piece->submeshes.back();
    EXPECT_FALSE(cap.empty());
    for (size_t i = 0; i < cap.size(); i += 3) {
      const glm::vec3 a = piece->positions[cap[i]], b = piece->positions[cap[i + 1]], c = piece->positions[cap[i + 2]];
      // The direction of a nearly degenerate triangle is mostly rounding error, so only triangles
      // with a meaningful area are tested. The limit grows with size squared because it is an
      // area.
      if (glm::length(FaceAreaVector(a, b, c)) > 1e-6f * size * size) {
        EXPECT_GT(glm::dot(FaceNormal(a, b, c), outward), 0.999f) << "cap triangle " << i / 3;
      }
    }
    // Cap vertices must carry the flat cap normal itself, not one blended with the neighbouring
    // skin, or the edge of the cut would be shaded as if rounded.
    for (uint32_t i : cap) {
      EXPECT_NEAR(glm::length(piece->normals[i] - outward), 0.0f, 1e-6f);
      EXPECT_NEAR(glm::dot(piece->positions[i] - point, normal), 0.0f, onPlane);
      const glm::vec2 uv = piece->uvs[i];
      EXPECT_TRUE(uv.x >= CAP_RECT.x - 1e-6f && uv.x <= CAP_RECT.z + 1e-6f && uv.y >= CAP_RECT.y - 1e-6f &&
                  uv.y <= CAP_RECT.w + 1e-6f)
          << "cap uv " << uv.x << ", " << uv.y;
    }
  }
  return true;
}

// Three independent normal deviates have no preferred direction, so the result is spread evenly
// over the sphere. A draw close to zero is repeated, since normalizing it would divide by almost
// nothing.
glm::vec3 RandomDirection(std::mt19937& rng) {
  std::normal_distribution<float> g;
  glm::vec3 d;
  do {
    d = {g(rng), g(rng), g(rng)};
  } while (glm::length(d) < 1e-3f);
  return glm::normalize(d);
}

// Stays 5% of the extent away from the faces of the bounding box: a side from -0.5 to 0.5 yields
// -0.45 to 0.45. The point need not be inside the mesh; it can fall in a torus's hole or beside a
// cone, so a plane through it may miss.
glm::vec3 RandomPointIn(std::mt19937& rng, const MeshData& mesh) {
  std::uniform_real_distribution<float> f(0.05f, 0.95f);
  const glm::vec3 lo = Lower(mesh), hi = Upper(mesh);
  return lo + glm::vec3(f(rng), f(rng), f(rng)) * (hi - lo);
}

class SliceMeshTest : public testing::TestWithParam<MeshCase> {};

TEST_P(SliceMeshTest, RandomPlanesGiveClosedPiecesThatKeepTheVolume) {
  const MeshData mesh = GetParam().build();
  ASSERT_EQ(test::ClosednessProblem(mesh, 1e-6f), "") << "the test mesh itself must be closed";
  // A fixed seed repeats the same planes on every run, so the plane number in a failure trace can
  // be reproduced.
  std::mt19937 rng(20240611u);
  MeshSlicer slicer;  // one slicer for every cut, so stale scratch state would show up
  for (int i = 0; i < 150; ++i) {
    const glm::vec3 point = RandomPointIn(rng, mesh), normal = RandomDirection(rng);
    SCOPED_TRACE(testing::Message() << "plane " << i << " through (" << point.x << ", " << point.y << ", "
                                    << point.z << ") normal (" << normal.x << ", " << normal.y << ", " << normal.z
                                    << ")");
    // The result is ignored because a random plane may rightly miss; CheckSlice has already
    // compared the outcome with the vertex distances.
    CheckSlice(slicer, mesh, point, normal);
    // Stops at the first bad plane, so one defect does not repeat its failures for the remaining
    // planes.
    if (HasFailure()) return;
  }
}

TEST_P(SliceMeshTest, PiecesCanBeCutAgain) {
  const MeshData mesh = GetParam().build();
  std::mt19937 rng(77u);
  MeshSlicer slicer;
  int secondCuts = 0;
  for (int i = 0; i < 20; ++i) {
    const SliceResult first = slicer.Slice(mesh, RandomPointIn(rng, mesh), RandomDirection(rng), CAP_RECT);
    if (!first.cut) continue;
    // The first cap is now an ordinary submesh of the piece being cut.
    const MeshData& piece = first.positive;
    const glm::vec3 point = RandomPointIn(rng, piece), normal = RandomDirection(rng);
    SCOPED_TRACE(testing::Message() << "second cut " << i);
    // CheckSlice takes the piece as its source, so it expects one more submesh again: a mesh with
    // one submesh has two after the first cut and three after the second.
    if (CheckSlice(slicer, piece, point, normal)) ++secondCuts;
    if (HasFailure()) return;
  }
  // Random planes that all missed would leave the loop above checking nothing.
  EXPECT_GE(secondCuts, 5) << "too few pieces were cut a second time";
}

// The generator replaces the numeric suffix with the case's name, so a failing test ends in, for
// example, /Torus.
INSTANTIATE_TEST_SUITE_P(Meshes, SliceMeshTest, testing::ValuesIn(SliceableMeshes()),
                         [](const testing::TestParamInfo<MeshCase>& info) { return info.param.name; });

// Planes through existing vertices, along existing edges or containing whole faces: the
// on-plane handling must neither crack the pieces nor leave slivers.
TEST(MeshSlicerTest, PlanesThroughVerticesEdgesAndFacesStillGiveClosedPieces) {
  struct Case {
    const char* name;
    MeshData mesh;
    glm::vec3 point;
    glm::vec3 normal;
  };
  const std::vector<std::string> u = {"X.X", "X.X", "XXX"};  // cell 1, so grid lines at -1.5, -0.5, 0.5, 1.5
  // In the U prism, y runs from -1.5 to 1.5 and the notch floor is at -0.5, so that plane contains
  // a source face while cutting only the two arms. In the three-corner case the plane is x + y + z
  // = -0.5, which meets the unit box at three of its corners and takes off the fourth corner
  // between them.
  const Case cases[] = {
      {"BoxThroughOppositeEdges", MakeBox({1, 1, 1}), {0, 0, 0}, {1, 1, 0}},
      {"BoxAlongFaceDiagonals", MakeBox({1, 1, 1}), {0, 0, 0}, {1, 0, -1}},
      {"BoxAlongOtherFaceDiagonals", MakeBox({1, 1, 1}), {0, 0, 0}, {1, 0, 1}},
      {"BoxThroughThreeCorners", MakeBox({1, 1, 1}), {0.5f, -0.5f, -0.5f}, {1, 1, 1}},
      {"UvSphereEquatorRing", MakeSphere(0.5f, 16, 8), {0, 0, 0}, {0, 1, 0}},
      {"UvSphereThroughPolesAndSeam", MakeSphere(0.5f, 16, 8), {0, 0, 0}, {0, 0, 1}},
      {"SnowballThroughVertices", MakeIcosphere(0.5f, 2), {0, 0, 0}, {0, 1, 0}},
      {"SnowballThroughOtherVertices", MakeIcosphere(0.5f, 2), {0, 0, 0}, {1, 0, 0}},
      {"CylinderThroughAxis", MakeCylinder(0.3f, 1.0f, 16), {0, 0, 0}, {1, 0, 0}},
      {"CapsuleAtStraightEnd", MakeCapsule(0.2f, 1.0f, 16), {0, 0.3f, 0}, {0, 1, 0}},
      {"ConeThroughApex", MakeCone(0.4f, 1.0f, 12), {0, 0, 0}, {0, 0, 1}},
      {"UPrismAtInnerFloor", test::MakeCellPrism(u, 1.0f, 1.0f), {0, -0.5f, 0}, {0, 1, 0}},
      {"UPrismAtInnerFloorFlipped", test::MakeCellPrism(u, 1.0f, 1.0f), {0, -0.5f, 0}, {0, -1, 0}},
      {"UPrismAlongInnerWall", test::MakeCellPrism(u, 1.0f, 1.0f), {-0.5f, 0, 0}, {1, 0, 0}},
      {"UPrismAlongBothInnerWallsSlanted", test::MakeCellPrism(u, 1.0f, 1.0f), {0, 0, 0}, {1, 0, 1}},
      {"LPrismAtInnerCorner", test::MakeCellPrism({"X.", "XX"}, 1.0f, 1.0f), {0, 0, 0}, {0, 1, 0}},
      {"SquareRingAcrossTheHole", test::MakeCellPrism({"XXX", "X.X", "XXX"}, 1.0f, 1.0f), {0, 0, 0}, {0, 0, 1}},
      {"TorusAcrossTheHole", test::MakeTorus(0.6f, 0.2f, 24, 12), {0, 0, 0}, {0, 1, 0}},
      {"TorusTiltedAcrossTheHole", test::MakeTorus(0.6f, 0.2f, 24, 12), {0, 0.02f, 0}, {0.1f, 1, 0.05f}},
      {"TorusIntoTwoRings", test::MakeTorus(0.6f, 0.2f, 24, 12), {0, 0, 0}, {1, 0, 0}},
  };
  MeshSlicer slicer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A cut is demanded here, since CheckSlice alone would also accept an agreed miss and then
    // check no pieces.
    EXPECT_TRUE(CheckSlice(slicer, c.mesh, c.point, c.normal));
  }
}

TEST(MeshSlicerTest, CapFollowsTheCrossSection) {
  MeshSlicer slicer;
  // A square ring cut across: the cap is the ring's area, not the filled outline.
  const MeshData ring = test::MakeCellPrism({"XXX", "X.X", "XXX"}, 1.0f, 1.0f);
  SliceResult r = slicer.Slice(ring, {0, 0, 0}, {0, 0, 1}, CAP_RECT);
  ASSERT_TRUE(r.cut);
  // Nine unit cells less the empty middle one leave 8; filling the hole would give 9.
  EXPECT_NEAR(CapArea(r.positive), 8.0, 1e-4);
  // A torus cut into two rings: two separate round outlines.
  const MeshData torus = test::MakeTorus(0.6f, 0.2f, 32, 16);
  // This plane contains the torus's axis, so it crosses the tube on two opposite sides and leaves
  // two half rings.
  r = slicer.Slice(torus, {0, 0, 0}, {1, 0, 0}, CAP_RECT);
  ASSERT_TRUE(r.cut);
  // A regular n-gon of radius r has area n / 2 * r * r * sin(2 * pi / n). With 16 sides and r =
  // 0.2 this gives about 0.245 for the pair. Two true circles would have 0.251, which is outside
  // the 2% tolerance, so the cap must follow the mesh's facets.
  const double disc = 2.0 * 0.5 * 16 * 0.04 * std::sin(2.0 * M_PI / 16);  // two inscribed 16-gons
  EXPECT_NEAR(CapArea(r.positive), disc, 0.02 * disc);
  // The cap's uvs span the whole rectangle it was given.
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  // CheckSlice only proves that cap uvs stay inside the rectangle; a cap squeezed into one corner
  // would pass there. Comparing the extremes with all four edges rules that out.
  for (uint32_t i : r.negative.submeshes.back()) {
    lo = glm::min(lo, r.negative.uvs[i]);
    hi = glm::max(hi, r.negative.uvs[i]);
  }
  EXPECT_NEAR(lo.x, CAP_RECT.x, 1e-6f);
  EXPECT_NEAR(lo.y, CAP_RECT.y, 1e-6f);
  EXPECT_NEAR(hi.x, CAP_RECT.z, 1e-6f);
  EXPECT_NEAR(hi.y, CAP_RECT.w, 1e-6f);
}

TEST(MeshSlicerTest, PlanesThatMissOrOnlyTouchDoNotCut) {
  struct Case {
    const char* name;
    MeshData mesh;
    glm::vec3 point;
    glm::vec3 normal;
  };
  // The sliver planes sit 0.00005 inside meshes of about size 1, under the 0.0001 at which
  // CheckSlice too expects no cut. Both arms of the U end at y = 1.5, so its plane touches two
  // separate faces at once.
  const Case cases[] = {
      {"Misses", MakeIcosphere(0.5f, 2), {0, 2, 0}, {0.2f, 1, 0}},
      {"MissesBelow", MakeIcosphere(0.5f, 2), {0, -2, 0}, {0, 1, 0}},
      {"TouchesBoxFace", MakeBox({1, 1, 1}), {0, 0.5f, 0}, {0, 1, 0}},
      {"TouchesBoxFaceFromInside", MakeBox({1, 1, 1}), {0, 0.5f, 0}, {0, -1, 0}},
      {"GrazesBoxFaceWithinTolerance", MakeBox({1, 1, 1}), {0, 0.5f - 2e-6f, 0}, {0, 1, 0}},
      {"ShavesASliverOffBoxFace", MakeBox({1, 1, 1}), {0, 0.5f - 5e-5f, 0}, {0, 1, 0}},
      {"ShavesASliverOffSnowball", MakeIcosphere(0.5f, 2), {0, 0.49995f, 0}, {0, 1, 0}},
      {"TouchesBoxEdge", MakeBox({1, 1, 1}), {0.5f, 0.5f, 0}, {1, 1, 0}},
      {"TouchesBoxCorner", MakeBox({1, 1, 1}), {0.5f, 0.5f, 0.5f}, {1, 1, 1}},
      {"TouchesSpherePole", MakeSphere(0.5f, 16, 8), {0, 0.5f, 0}, {0, 1, 0}},
      {"TouchesBothArmsOfU", test::MakeCellPrism({"X.X", "X.X", "XXX"}, 1.0f, 1.0f), {0, 1.5f, 0}, {0, 1, 0}},
  };
  MeshSlicer slicer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slice is called directly, so normals such as (1, 1, 1) reach it without being normalized
    // first.
    const SliceResult r = slicer.Slice(c.mesh, c.point, c.normal, CAP_RECT);
    EXPECT_FALSE(r.cut);
    EXPECT_TRUE(r.positive.Empty());
    EXPECT_TRUE(r.negative.Empty());
  }
}

TEST(MeshSlicerTest, BadInputIsReportedAndNotCut) {
  struct Case {
    const char* name;
    // Damages the mesh or the normal in place before the cut; whatever it leaves alone stays
    // valid, so a case has a single cause of rejection.
    std::function<void(MeshData&, glm::vec3&)> spoil;
    const char* logged;  // nullptr when nothing is worth logging
  };
  const Case cases[] = {
      {"EmptyMesh", [](MeshData& m, glm::vec3&) { m = MeshData{}; }, nullptr},
      {"ZeroNormal", [](MeshData&, glm::vec3& n) { n = glm::vec3(0.0f); }, "unusable cutting plane"},
      {"NanNormal", [](MeshData&, glm::vec3& n) { n.x = NAN; }, "unusable cutting plane"},
      {"IndexOutOfRange", [](MeshData& m, glm::vec3&) { m.submeshes[0][4] = 999; }, "out of range"},
      {"PartialTriangle", [](MeshData& m, glm::vec3&) { m.submeshes[0].pop_back(); }, "multiple of 3"},
      {"MissingNormals", [](MeshData& m, glm::vec3&) { m.normals.pop_back(); }, "normals"},
      {"NanPosition", [](MeshData& m, glm::vec3&) { m.positions[3].y = NAN; }, "non-finite"},
  };
  MeshSlicer slicer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so one case's damage cannot carry over to the next.
    MeshData mesh = MakeBox({1, 1, 1});
    glm::vec3 normal(0.3f, 1.0f, 0.1f);
    c.spoil(mesh, normal);
    // Capturing starts just before the cut, so the lines examined below belong to this case alone.
    ScopedLogCapture log;
    const SliceResult r = slicer.Slice(mesh, {0, 0, 0}, normal, CAP_RECT);
    EXPECT_FALSE(r.cut);
    EXPECT_TRUE(r.positive.Empty() && r.negative.Empty());
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
  // The slicer is still fine after bad input.
  EXPECT_TRUE(CheckSlice(slicer, MakeBox({1, 1, 1}), {0, 0, 0}, {0.3f, 1.0f, 0.1f}));
}

TEST(MeshSlicerTest, SubmeshesStayApartAndTheCapComesLast) {
  // Put the box's top and bottom faces in a second submesh.
  MeshData box = MakeBox({1, 1, 1});
  // This has to be a copy: the assign below throws away the index list that the loop still reads.
  const auto all = box.submeshes[0];
  box.submeshes.assign(2, {});
  for (size_t i = 0; i < all.size(); i += 3) {
    // The box's normals lie along the axes, so the y part is 1 or -1 on top and bottom and 0 on
    // the sides. Its faces are flat, so a triangle's first corner speaks for all three.
    const bool horizontal = std::abs(box.normals[all[i]].y) > 0.5f;
    box.submeshes[horizontal ? 1 : 0].insert(box.submeshes[horizontal ? 1 : 0].end(), all.begin() + i,
                                             all.begin() + i + 3);
  }
  MeshSlicer slicer;
  ASSERT_TRUE(CheckSlice(slicer, box, {0, 0.1f, 0}, {0.2f, 1.0f, 0.3f}));
  // CheckSlice keeps its pieces to itself, so the same cut is made again to look at the submeshes.
  const SliceResult r = slicer.Slice(box, {0, 0.1f, 0}, {0.2f, 1.0f, 0.3f}, CAP_RECT);
  for (const MeshData* piece : {&r.positive, &r.negative}) {
    ASSERT_EQ(piece->submeshes.size(), 3u);
    for (int s = 0; s < 2; ++s) {
      // Within the box the plane's height runs from -0.15 to 0.35, clear of the top and bottom at
      // 0.5 and -0.5. The top thus goes whole to the positive piece and the bottom to the negative
      // one, while the sides are split, so neither source submesh may come out empty.
      EXPECT_FALSE(piece->submeshes[s].empty());
      for (uint32_t i : piece->submeshes[s]) EXPECT_EQ(std::abs(piece->normals[i].y) > 0.5f, s == 1);
    }
  }
}

TEST(MeshSlicerTest, CutPointsInterpolateNormalsAndUvs) {
  // An open sheet has no cap to close but its skin is still split; its uvs run 0..1 across.
  MeshData sheet = MakePlane(2.0f, 2.0f);
  sheet.normals[0] = glm::normalize(glm::vec3(-1, 1, 0));  // tilt one corner to see the blend
  MeshSlicer slicer;
  ScopedLogCapture log;
  const SliceResult r = slicer.Slice(sheet, {0.5f, 0, 0}, {1, 0, 0}, CAP_RECT);
  ASSERT_TRUE(r.cut);
  EXPECT_TRUE(r.positive.submeshes.back().empty());
  EXPECT_TRUE(log.Contains("does not close"));
  int cutPoints = 0;
  for (size_t i = 0; i < r.negative.positions.size(); ++i) {
    const glm::vec3 p = r.negative.positions[i];
    // The comparison is exact, so a cut point that missed x = 0.5 by rounding would not be counted
    // and the total below would fall short.
    if (p.x != 0.5f) continue;
    ++cutPoints;
    // The sheet spans x from -1 to 1, so the cut lies at (0.5 + 1) / 2 = 0.75 of its width. The
    // same mapping in z gives the v expected next.
    EXPECT_NEAR(r.negative.uvs[i].x, 0.75f, 1e-6f);
    EXPECT_NEAR(r.negative.uvs[i].y, 0.5f * (p.z + 1.0f), 1e-6f);
    // A plain blend is too short: mixing the tilted and the upright normal 1 to 3, in either
    // order, gives a length of about 0.94, so this holds only if the slicer normalizes after
    // blending.
    EXPECT_NEAR(glm::length(r.negative.normals[i]), 1.0f, 1e-6f);
    EXPECT_GT(r.negative.normals[i].y, 0.0f);
  }
  EXPECT_EQ(cutPoints, 3);  // both ends and the diagonal, each made once
}

}  // namespace
}  // namespace fb
