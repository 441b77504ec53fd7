#pragma once
// One sword move in the move plane: a straight path from startPos to endPos.
#include <glm/glm.hpp>

namespace fb {

struct WeaponMove {
  glm::vec2 direction{0};
  glm::vec2 startPos{0};
  glm::vec2 endPos{0};

  WeaponMove() = default;
  // A slash through the centre of the plane, twice as long as the direction.
  explicit WeaponMove(glm::vec2 _direction) : direction(_direction), startPos(-_direction), endPos(_direction) {}
  // A path between two points (preparations).
  WeaponMove(glm::vec2 _startPos, glm::vec2 _endPos)
      : direction(_endPos - _startPos), startPos(_startPos), endPos(_endPos) {}
};

}  // namespace fb
