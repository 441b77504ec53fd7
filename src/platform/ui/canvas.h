#pragma once
// The root of a tree of UI entities. A screen-space canvas covers the whole drawable area and
// lays its children out in reference pixels: the reference resolution (1080 x 2340, a portrait
// phone) is scaled to the real screen by one factor, chosen by the scale mode, so the layout
// keeps its proportions on any window. A world-space canvas sits in the scene at its entity's
// position, always faces the camera and is projected through the main camera each frame; its
// size is its RectTransform's sizeDelta (reference pixels) times `metresPerUnit`.
// World-space canvases draw first, under every screen-space canvas (they belong to the scene).
// Canvases draw in ascending `sortOrder` (ties in the order they were enabled); within a
// canvas, parents draw before children and siblings in order, so the last drawn is topmost
// and is the first to take the pointer. A canvas nested under another canvas is drawn as a
// plain element of the outer one.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace fb {

enum class CanvasRenderMode : uint8_t { ScreenSpace, WorldSpace };

enum class CanvasScaleMode : uint8_t {
  // The whole reference rectangle fits inside the screen (the smaller of the two ratios):
  // a landscape window shows the portrait layout whole, with room to the sides.
  Expand,
  // Blends the width and height ratios logarithmically by `matchWidthOrHeight`
  // (0 follows the width, 1 the height).
  MatchWidthOrHeight,
  // One reference pixel is one screen pixel.
  ConstantPixelSize,
};

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  glm::vec2 referenceResolution{1080, 2340};
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float matchWidthOrHeight = 0;
  int sortOrder = 0;
  // World space only: metres per reference pixel.
  float metresPerUnit = 0.01f;

  // Screen pixels per reference pixel of a screen-space canvas on a screen of that size.
  float ScaleFor(glm::ivec2 screenSize) const;
  // The nearest canvas above `e` has no canvas above it.
  bool IsRoot() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiModule;
  uint64_t enableOrder_ = 0;
};

}  // namespace fb
