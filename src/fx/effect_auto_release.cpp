#include "fx/effect_auto_release.h"

#include "platform/core/engine.h"
#include "platform/core/entity.h"

namespace fb {

void EffectAutoRelease::Update() {
  // The clock starts when the pool hands the effect out (activation), which is the same frame
  // the requester plays it.
  age += GetEngine().GetTime().deltaTime;
  if (age >= playLength) GetEntity().SetActive(false);
}

}  // namespace fb
