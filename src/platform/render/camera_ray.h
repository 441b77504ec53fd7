#pragma once
// A half-line in world space (metres), as a camera casts it through a screen point.
#include <glm/glm.hpp>

namespace fb {

struct CameraRay {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace fb
