/*
 * Starts the tweens for panels and icons and returns at once.
 */
#include "menus/panel_motion.h"

#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

namespace fb {

void ScalePanelIn(Entity& panel, float seconds) { Tween::Scale(panel, glm::vec3(1), seconds, Ease::BounceOut); }

void FlashAndFadeIcon(Entity* icon, float seconds) {
  if (!icon || Tween::IsTweening(*icon)) return;
  // An earlier fade left alpha at 0, so it is restored before the icon shows.
  if (Image* image = icon->GetComponent<Image>()) image->color.a = 1;
  icon->SetActive(true);
  // The callback runs later, so it tests a Ref, not a raw pointer.
  Ref<Entity> ref = icon;
  Tween::Alpha(*icon, 0, seconds, Ease::QuadIn).OnComplete([ref] {
    if (ref) ref->SetActive(false);
  });
}

}  // namespace fb
