#pragma once
// The stamina bar over a stickman's head: a world-space canvas 2.2 units above the root, 90 x 12
// reference pixels of a centimetre each, with a green slider that shows no handle and takes no
// input. A stickman's template builds it under its root and hands both parts to the
// StickmanGeneralController (staminaCanvas, staminaSlider), which fills and shows it.
#include "platform/core/ref.h"

namespace fb {

class Entity;
class Slider;

struct StaminaBar {
  Ref<Entity> canvas;
  Ref<Slider> slider;
};

StaminaBar BuildStaminaBar(Entity& root);

}  // namespace fb
