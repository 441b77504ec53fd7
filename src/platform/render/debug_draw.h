#pragma once
// Debug lines for one frame: queued from game code during the frame, drawn by the main
// camera over the scene (depth-tested) in the rendering phase, then forgotten at the end of
// the frame. Positions in world metres. Without a RenderModule the calls do nothing.
#include <glm/glm.hpp>

#include "platform/core/color.h"

namespace fb {

class Engine;

class DebugDraw {
 public:
  static void Line(Engine& engine, glm::vec3 from, glm::vec3 to, Color color = Color::White());
  static void Ray(Engine& engine, glm::vec3 origin, glm::vec3 direction, Color color = Color::White());
  // The twelve edges of an axis-aligned box.
  static void Box(Engine& engine, glm::vec3 center, glm::vec3 size, Color color = Color::White());
};

}  // namespace fb
