#pragma once
// Keeps a UI element of a screen-space canvas at the screen point where `camera` sees `target`
// (plus `offset` in reference pixels): a bar that stays beside a figure of another camera.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Camera;
class Canvas;
class Entity;

class ScreenAnchor : public Component {
 public:
  Ref<Entity> target;
  Ref<Camera> camera;
  Ref<Canvas> canvas;
  glm::vec2 offset{0, 0};

  void LateUpdate() override;
};

}  // namespace fb
