#pragma once
// An axis-aligned rectangle of the retained UI. Screen rectangles are in drawable pixels with
// x to the right and y up from the bottom-left corner, the same frame as the engine's pointer;
// layout rectangles are in a canvas's reference pixels.
#include <glm/glm.hpp>

namespace fb {

struct UiRect {
  glm::vec2 min{0};
  glm::vec2 max{0};

  static UiRect FromPosSize(glm::vec2 pos, glm::vec2 size) { return {pos, pos + size}; }
  glm::vec2 Size() const { return max - min; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  // Edges count as inside, so a rectangle that touches the pointer takes it.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace fb
