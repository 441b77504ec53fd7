#pragma once
// Keeps a camera's viewport on the screen rectangle of a UI element, so that a figure drawn
// by that camera stands inside a window of the menu whatever the window's size and shape.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Camera;
class Entity;

class StageViewport : public Component {
 public:
  Ref<Entity> stage;
  Ref<Camera> camera;

  void LateUpdate() override;
};

}  // namespace fb
