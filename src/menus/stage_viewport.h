#pragma once
// Keeps a camera's viewport on the screen rectangle of a UI element, so that a figure drawn
// by that camera stands inside a window of the menu whatever the window's size and shape.
// The UI draws over the camera's picture, so the screen around the stage is painted by four
// `masks` (above, below, left, right of the stage), which this component sizes to reach from
// the stage to the window's edges; their parent must cover the whole canvas.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Camera;
class Entity;

class StageViewport : public Component {
 public:
  Ref<Entity> stage;
  Ref<Camera> camera;
  Ref<Entity> masks[4];

  void LateUpdate() override;
};

}  // namespace fb
