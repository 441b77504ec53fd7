/*
 * Draws points inside the unit ball by rejection from the enclosing cube, and unit directions by
 * normalising such points.
 */
#include "platform/core/random.h"

namespace fb {

Random::Random() { Seed(std::random_device{}()); }

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    glm::vec3 p = InsideUnitSphere();
    float l = glm::length(p);
    // Near-zero lengths are redrawn, since dividing by them is inaccurate or undefined.
    if (l > 1e-3f) return p / l;
  }
}

}  // namespace fb
