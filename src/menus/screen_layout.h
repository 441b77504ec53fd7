#pragma once
// Lays one screen out for the present window, by the rules of layout_rules.h: when the screen
// is shown and again every frame after the frame's updates, so a resized window, a turned
// phone or a moving figure it keeps clear of are followed at once. The screen's builder gives
// the step (`apply`) that places its blocks; this component works out the frame it is placed
// in: the canvas's size in reference pixels, the debug panel's keep-out and the text scale.
// The entity must be under a screen-space canvas. The step must not allocate: it runs every
// frame.
#include <functional>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "menus/layout_rules.h"

namespace fb {

class Canvas;
class GameSession;

class ScreenLayout : public Component {
 public:
  std::function<void(const layout::LayoutFrame&)> apply;
  // The text-size option (1, 1.25, 1.5): the most any block may grow. Taken from the scene's
  // session (its TextSizePercent) whenever there is one; this value serves without.
  float textScale = 1;
  // The text size is taken when the screen is shown and held until it closes: a screen that
  // changes it (the settings) keeps the pressed control under the pointer.
  bool holdTextScaleWhileShown = false;

  void OnEnable() override;
  void LateUpdate() override;
  // Lays the screen out now (a test that changed the window, a builder that just finished).
  void ApplyNow();

  // The frame a screen of `canvas` is laid out in on a screen of `screenPixels`: the size in
  // reference pixels and the debug panel's buttons as a keep-out.
  static layout::LayoutFrame FrameFor(const Canvas& canvas, glm::ivec2 screenPixels, float textScale = 1);

 private:
  Ref<GameSession> session_;
  bool textScaleTaken_ = false;
};

}  // namespace fb
