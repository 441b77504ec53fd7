/*
 * Stores the render scale choice and passes it to the renderer, cycling and captioning it from two
 * tables paired by index.
 */
#include "world/render_scale_setting.h"

#include "platform/core/engine.h"
#include "platform/render/render_module.h"
#include "platform/store/settings_store.h"

namespace fb {

namespace {
// Each value is exact in binary, so ChoiceIndex can compare with ==.
constexpr float CHOICES[] = {0.0f, 1.0f, 0.75f, 0.5f};
constexpr const char* CAPTIONS[] = {"AUTO", "100%", "75%", "50%"};

int ChoiceIndex(float choice) {
  for (int i = 0; i < 4; ++i)
    if (choice == CHOICES[i]) return i;
  // An unlisted value such as 0.6 counts as automatic, so 1.0 follows it.
  return 0;
}
}  // namespace

float StoredRenderScale(Engine& engine) {
  const float v = engine.Settings().GetFloat(RENDER_SCALE_PREF_KEY, 0.0f);
  return v >= RenderModule::MIN_RENDER_SCALE && v <= 1.0f ? v : 0.0f;
}

void ApplyStoredRenderScale(Engine& engine) {
  if (auto* render = engine.GetModule<RenderModule>()) render->SetRenderScale(StoredRenderScale(engine));
}

float NextRenderScale(float current) { return CHOICES[(ChoiceIndex(current) + 1) % 4]; }

const char* RenderScaleCaption(float choice) { return CAPTIONS[ChoiceIndex(choice)]; }

void ChooseRenderScale(Engine& engine, float choice) {
  engine.Settings().SetFloat(RENDER_SCALE_PREF_KEY, choice);
  // Goes through the range check in StoredRenderScale, so an out-of-range choice reaches the
  // renderer as 0.
  ApplyStoredRenderScale(engine);
}

}  // namespace fb
