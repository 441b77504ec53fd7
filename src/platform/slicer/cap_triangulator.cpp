#include "platform/slicer/cap_triangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fb {
namespace {

double Cross(glm::dvec2 a, glm::dvec2 b) { return a.x * b.y - a.y * b.x; }

// Twice the signed area of (a, b, c); positive when counter-clockwise.
double Orient(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) { return Cross(b - a, c - a); }

bool SamePoint(glm::dvec2 a, glm::dvec2 b) { return a.x == b.x && a.y == b.y; }

// Segments ab and cd cross at a point interior to both.
bool ProperlyIntersect(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
  const double d1 = Orient(a, b, c), d2 = Orient(a, b, d);
  const double d3 = Orient(c, d, a), d4 = Orient(c, d, b);
  return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
         ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

}  // namespace

bool CapTriangulator::Triangulate(const std::vector<glm::dvec2>& points, const std::vector<Edge>& edges,
                                  std::vector<uint32_t>& triangles) {
  points_ = &points;
  CancelOpposites(edges);
  if (net_.empty()) return true;

  glm::dvec2 lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
  for (const Edge& e : net_) {
    lo = glm::min(lo, points[e.from]);
    hi = glm::max(hi, points[e.from]);
  }
  const double scale = std::max(hi.x - lo.x, hi.y - lo.y);
  // Cut points are float positions, so three points on one straight mesh edge are only
  // collinear to about 1e-7 of the cap size; anything thinner than this counts as flat.
  areaTolerance_ = 1e-7 * scale * scale;

  bool complete = ChainLoops(points.size());
  complete = ClassifyLoops() && complete;

  for (uint32_t o = 0; o < loops_.size(); ++o) {
    const Loop& outline = loops_[o];
    if (outline.area <= 0.0) continue;
    polygon_.assign(loopIds_.begin() + outline.begin, loopIds_.begin() + outline.begin + outline.count);
    // Bridging the rightmost holes first keeps each new bridge clear of the holes still
    // waiting, which lie further left.
    holeOrder_.clear();
    for (uint32_t h = 0; h < loops_.size(); ++h) {
      if (loops_[h].area < 0.0 && loops_[h].parent == static_cast<int>(o)) holeOrder_.push_back(h);
    }
    auto maxX = [&](uint32_t h) {
      double m = -std::numeric_limits<double>::max();
      for (uint32_t k = 0; k < loops_[h].count; ++k) m = std::max(m, points[loopIds_[loops_[h].begin + k]].x);
      return m;
    };
    std::sort(holeOrder_.begin(), holeOrder_.end(), [&](uint32_t a, uint32_t b) { return maxX(a) > maxX(b); });
    for (size_t k = 0; k < holeOrder_.size(); ++k) {
      BridgeHole(loops_[holeOrder_[k]], o);
      loops_[holeOrder_[k]].parent = -2;  // merged: no longer an obstacle for later bridges
    }
    EarClip(triangles);
  }
  return complete;
}

void CapTriangulator::CancelOpposites(const std::vector<Edge>& edges) {
  keyed_.clear();
  for (const Edge& e : edges) {
    if (e.from == e.to) continue;
    const uint32_t lo = std::min(e.from, e.to), hi = std::max(e.from, e.to);
    keyed_.push_back({(static_cast<uint64_t>(lo) << 32) | hi, e.from == lo ? 1 : -1});
  }
  std::sort(keyed_.begin(), keyed_.end(), [](const KeyedEdge& a, const KeyedEdge& b) { return a.key < b.key; });
  net_.clear();
  for (size_t i = 0; i < keyed_.size();) {
    size_t j = i;
    int sum = 0;
    for (; j < keyed_.size() && keyed_[j].key == keyed_[i].key; ++j) sum += keyed_[j].direction;
    const uint32_t lo = static_cast<uint32_t>(keyed_[i].key >> 32);
    const uint32_t hi = static_cast<uint32_t>(keyed_[i].key & 0xffffffffu);
    for (; sum > 0; --sum) net_.push_back({lo, hi});
    for (; sum < 0; ++sum) net_.push_back({hi, lo});
    i = j;
  }
}

bool CapTriangulator::ChainLoops(size_t pointCount) {
  // Counting sort of the edges by start point gives each point its outgoing edges.
  firstOut_.assign(pointCount + 1, 0);
  for (const Edge& e : net_) ++firstOut_[e.from + 1];
  for (size_t p = 0; p < pointCount; ++p) firstOut_[p + 1] += firstOut_[p];
  cursor_.assign(firstOut_.begin(), firstOut_.end() - 1);
  byFrom_.resize(net_.size());
  for (const Edge& e : net_) byFrom_[cursor_[e.from]++] = e;
  cursor_.assign(firstOut_.begin(), firstOut_.end() - 1);
  used_.assign(byFrom_.size(), 0);

  loopIds_.clear();
  loops_.clear();
  bool complete = true;
  for (uint32_t start = 0; start < byFrom_.size(); ++start) {
    if (used_[start]) continue;
    used_[start] = 1;
    const uint32_t begin = static_cast<uint32_t>(loopIds_.size());
    const uint32_t origin = byFrom_[start].from;
    loopIds_.push_back(origin);
    uint32_t at = byFrom_[start].to;
    bool closed = false;
    while (true) {
      if (at == origin) {
        closed = true;
        break;
      }
      uint32_t& c = cursor_[at];
      while (c < firstOut_[at + 1] && used_[c]) ++c;
      if (c == firstOut_[at + 1]) break;
      used_[c] = 1;
      loopIds_.push_back(at);
      at = byFrom_[c].to;
    }
    const uint32_t count = static_cast<uint32_t>(loopIds_.size()) - begin;
    if (!closed) complete = false;
    if (!closed || count < 3) {
      loopIds_.resize(begin);
      continue;
    }
    loops_.push_back({begin, count, 0.0, -1});
  }
  return complete;
}

bool CapTriangulator::ClassifyLoops() {
  const auto& pts = *points_;
  for (Loop& loop : loops_) {
    double a = 0.0;
    for (uint32_t k = 0; k < loop.count; ++k) {
      const glm::dvec2 p = pts[loopIds_[loop.begin + k]];
      const glm::dvec2 q = pts[loopIds_[loop.begin + (k + 1) % loop.count]];
      a += Cross(p, q);
    }
    // A loop with no area (the plane grazing a sliver) has nothing to fill.
    loop.area = std::abs(a) <= areaTolerance_ ? 0.0 : 0.5 * a;
  }
  bool complete = true;
  for (Loop& hole : loops_) {
    if (hole.area >= 0.0) continue;
    // A test point just inside the hole's first edge avoids vertices shared with an outline.
    const glm::dvec2 p0 = pts[loopIds_[hole.begin]], p1 = pts[loopIds_[hole.begin + 1]];
    const glm::dvec2 probe = 0.5 * (p0 + p1);
    double best = std::numeric_limits<double>::max();
    for (uint32_t o = 0; o < loops_.size(); ++o) {
      const Loop& outline = loops_[o];
      if (outline.area <= 0.0 || outline.area >= best || outline.area < -hole.area) continue;
      bool inside = false;
      for (uint32_t k = 0, j = outline.count - 1; k < outline.count; j = k++) {
        const glm::dvec2 a = pts[loopIds_[outline.begin + k]], b = pts[loopIds_[outline.begin + j]];
        if ((a.y > probe.y) != (b.y > probe.y) &&
            probe.x < a.x + (probe.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
          inside = !inside;
        }
      }
      if (inside) {
        best = outline.area;
        hole.parent = static_cast<int>(o);
      }
    }
    if (hole.parent < 0) complete = false;
  }
  return complete;
}

bool CapTriangulator::SegmentIsClear(glm::dvec2 a, glm::dvec2 b, uint32_t outline) const {
  const auto& pts = *points_;
  auto blocks = [&](glm::dvec2 c, glm::dvec2 d) {
    if (SamePoint(c, a) || SamePoint(c, b) || SamePoint(d, a) || SamePoint(d, b)) return false;
    return ProperlyIntersect(a, b, c, d);
  };
  for (size_t k = 0; k < polygon_.size(); ++k) {
    if (blocks(pts[polygon_[k]], pts[polygon_[(k + 1) % polygon_.size()]])) return false;
  }
  for (const Loop& hole : loops_) {
    if (hole.area >= 0.0 || hole.parent != static_cast<int>(outline)) continue;
    for (uint32_t k = 0; k < hole.count; ++k) {
      const glm::dvec2 c = pts[loopIds_[hole.begin + k]];
      const glm::dvec2 d = pts[loopIds_[hole.begin + (k + 1) % hole.count]];
      if (blocks(c, d)) return false;
    }
  }
  return true;
}

void CapTriangulator::BridgeHole(const Loop& hole, uint32_t outline) {
  const auto& pts = *points_;
  uint32_t m = 0;
  for (uint32_t k = 1; k < hole.count; ++k) {
    if (pts[loopIds_[hole.begin + k]].x > pts[loopIds_[hole.begin + m]].x) m = k;
  }
  const glm::dvec2 mp = pts[loopIds_[hole.begin + m]];
  // The nearest outline vertex the hole's rightmost vertex can see; caps are small, so
  // trying candidates nearest first is cheap and avoids the fiddly ray-cast variant.
  size_t bestK = 0;
  double bestD = std::numeric_limits<double>::max();
  bool found = false;
  double nearestD = std::numeric_limits<double>::max();
  size_t nearestK = 0;
  for (size_t k = 0; k < polygon_.size(); ++k) {
    const glm::dvec2 v = pts[polygon_[k]];
    const glm::dvec2 d = v - mp;
    const double dist = d.x * d.x + d.y * d.y;
    if (dist < nearestD) {
      nearestD = dist;
      nearestK = k;
    }
    if (dist >= bestD) continue;
    if (SegmentIsClear(mp, v, outline)) {
      bestD = dist;
      bestK = k;
      found = true;
    }
  }
  if (!found) bestK = nearestK;  // degenerate input: a crossing bridge beats losing the hole
  merged_.clear();
  merged_.insert(merged_.end(), polygon_.begin(), polygon_.begin() + bestK + 1);
  for (uint32_t k = 0; k <= hole.count; ++k) merged_.push_back(loopIds_[hole.begin + (m + k) % hole.count]);
  merged_.insert(merged_.end(), polygon_.begin() + bestK, polygon_.end());
  polygon_.swap(merged_);
}

bool CapTriangulator::IsEar(uint32_t i, int strictness) const {
  if (strictness >= 3) return true;  // last resort so clipping always terminates
  const auto& pts = *points_;
  const glm::dvec2 a = pts[polygon_[prev_[i]]], b = pts[polygon_[i]], c = pts[polygon_[next_[i]]];
  const double area = Orient(a, b, c);
  // Strictness 0 wants a clearly convex corner, 1 any convex one, 2 accepts a flat one.
  const bool convex = strictness == 0 ? area > areaTolerance_ : strictness == 1 ? area > 0.0 : area >= -areaTolerance_;
  if (!convex) return false;
  // Only vertices that are not strictly convex can poke into an ear of a simple polygon.
  for (uint32_t j = next_[next_[i]]; j != prev_[i]; j = next_[j]) {
    const glm::dvec2 p = pts[polygon_[j]];
    if (SamePoint(p, a) || SamePoint(p, b) || SamePoint(p, c)) continue;
    if (Orient(pts[polygon_[prev_[j]]], p, pts[polygon_[next_[j]]]) > areaTolerance_) continue;
    if (Orient(a, b, p) >= -areaTolerance_ && Orient(b, c, p) >= -areaTolerance_ &&
        Orient(c, a, p) >= -areaTolerance_) {
      return false;
    }
  }
  return true;
}

void CapTriangulator::EarClip(std::vector<uint32_t>& triangles) {
  const uint32_t n = static_cast<uint32_t>(polygon_.size());
  if (n < 3) return;
  prev_.resize(n);
  next_.resize(n);
  for (uint32_t k = 0; k < n; ++k) {
    prev_[k] = (k + n - 1) % n;
    next_[k] = (k + 1) % n;
  }
  auto emit = [&](uint32_t k) {
    const uint32_t a = polygon_[prev_[k]], b = polygon_[k], c = polygon_[next_[k]];
    // Bridges visit their end points twice; a triangle reusing a point has no area.
    if (a == b || b == c || c == a) return;
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
  };
  uint32_t remaining = n, at = 0, sinceClip = 0;
  int strictness = 0;
  while (remaining > 3) {
    if (IsEar(at, strictness)) {
      emit(at);
      next_[prev_[at]] = next_[at];
      prev_[next_[at]] = prev_[at];
      at = next_[at];
      --remaining;
      sinceClip = 0;
      strictness = 0;
      continue;
    }
    at = next_[at];
    // A whole lap without an ear: accept thinner ears, then flat ones, then anything.
    if (++sinceClip >= remaining) {
      ++strictness;
      sinceClip = 0;
    }
  }
  emit(at);
}

}  // namespace fb
