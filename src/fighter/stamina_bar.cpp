/*
 * Builds a two-level entity tree under the given root, the canvas first and the slider as its
 * child, and returns references to both so that the caller can show, fill or remove the bar. The
 * local helper creates each entity already parented and then sets its pose in the parent's frame.
 */
#include "fighter/stamina_bar.h"

#include "platform/core/color.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/math_util.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace fb {

namespace {
Entity* Child(Entity& parent, const char* name, glm::vec3 pos) {
  Entity* e = parent.GetEngine().CreateEntity(name, &parent);
  e->GetTransform().SetLocalPosition(pos);
  e->GetTransform().SetLocalRotation(EulerToQuat(glm::vec3(0)));
  return e;
}
}  // namespace

StaminaBar BuildStaminaBar(Entity& root) {
  Entity* canvas = Child(root, "staminaCanvas", glm::vec3(0, 2.2f, 0));
  auto* staminaCanvas = canvas->AddComponent<Canvas>();
  staminaCanvas->renderMode = CanvasRenderMode::WorldSpace;
  // At this scale the 90 x 12 canvas is 0.9 wide and 0.12 high.
  staminaCanvas->metresPerUnit = 0.01f;
  canvas->AddComponent<RectTransform>()->sizeDelta = {90, 12};
  Entity* sliderEntity = Child(*canvas, "staminaSlider", glm::vec3(0));
  sliderEntity->AddComponent<RectTransform>()->SetStretch();
  auto* slider = sliderEntity->AddComponent<Slider>();
  slider->interactable = false;
  slider->showHandle = false;
  slider->cornerRadius = 6;
  slider->fillColor = Color::Hex(0x40e060);
  slider->backgroundColor = Color::Hex(0x1a2330, 0.7f);
  return {canvas, slider};
}

}  // namespace fb
