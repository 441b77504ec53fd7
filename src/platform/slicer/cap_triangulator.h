#pragma once
// Fills the cut face of a sliced mesh. Input is a soup of directed boundary edges between
// 2D points (the cut outline projected onto the cutting plane); output is triangles covering
// the region those edges enclose, wound counter-clockwise in the 2D frame. Counter-clockwise
// loops are outlines, clockwise loops are holes in the smallest outline around them (a ring
// cut across a torus, say); holes are bridged into their outline and the result is ear
// clipped, so non-convex outlines come out right. Edge pairs that run both ways cancel
// (they come from a plane running along an existing edge), and chains that never close are
// dropped rather than guessed at. Coordinates are whatever unit the caller projects into;
// tolerances scale with the outline's size. Scratch memory is owned and reused.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace fb {

class CapTriangulator {
 public:
  struct Edge {
    uint32_t from;
    uint32_t to;
  };

  // Appends index triples into `points` to `triangles`. Returns false when part of the
  // outline had to be dropped (an open chain or a hole outside every outline).
  bool Triangulate(const std::vector<glm::dvec2>& points, const std::vector<Edge>& edges,
                   std::vector<uint32_t>& triangles);

 private:
  struct Loop {
    uint32_t begin;
    uint32_t count;
    double area;
    int parent;  // for holes: the outline they sit in, -1 for none
  };

  void CancelOpposites(const std::vector<Edge>& edges);
  bool ChainLoops(size_t pointCount);
  bool ClassifyLoops();
  void BridgeHole(const Loop& hole, uint32_t outline);
  bool SegmentIsClear(glm::dvec2 a, glm::dvec2 b, uint32_t outline) const;
  void EarClip(std::vector<uint32_t>& triangles);
  bool IsEar(uint32_t i, int strictness) const;

  const std::vector<glm::dvec2>* points_ = nullptr;
  double areaTolerance_ = 0.0;

  struct KeyedEdge {
    uint64_t key;
    int32_t direction;
  };
  std::vector<KeyedEdge> keyed_;
  std::vector<Edge> net_;
  std::vector<Edge> byFrom_;
  std::vector<uint32_t> firstOut_;
  std::vector<uint32_t> cursor_;
  std::vector<uint8_t> used_;
  std::vector<uint32_t> loopIds_;
  std::vector<Loop> loops_;
  std::vector<uint32_t> holeOrder_;
  std::vector<uint32_t> polygon_;
  std::vector<uint32_t> merged_;
  std::vector<uint32_t> prev_;
  std::vector<uint32_t> next_;
};

}  // namespace fb
