/*
 * Breaks rays and boxes down into single lines and queues them on the render module.
 */
#include "platform/render/debug_draw.h"

#include "platform/core/engine.h"
#include "platform/render/render_module.h"

namespace fb {

void DebugDraw::Line(Engine& engine, glm::vec3 from, glm::vec3 to, Color color) {
  if (auto* rm = engine.GetModule<RenderModule>()) rm->AddDebugLine({from, to, color});
}

void DebugDraw::Ray(Engine& engine, glm::vec3 origin, glm::vec3 direction, Color color) {
  Line(engine, origin, origin + direction, color);
}

void DebugDraw::Box(Engine& engine, glm::vec3 center, glm::vec3 size, Color color) {
  glm::vec3 h = size * 0.5f;
  auto corner = [&](int i) {
    return center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  };
  // Bits 0 to 2 of a corner's number choose its x, y and z side. Joining only towards a bit still
  // clear, such as 1 to 3 but not 3 to 1, draws each edge once.
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) Line(engine, corner(i), corner(i | bit), color);
}

}  // namespace fb
