#pragma once
// The swipe preview's figure: a small see-through stickman that takes the pose of the move a
// held swipe is about to make (its sword held where the move starts, ready to sweep along the
// swipe), with a cloak and a sword. Every part is on `layer`, so only the preview's own camera
// draws it. The figure's middle is at its root, which is `scale` of a fighter's size.
namespace fb {

class Component;
class Engine;
class Entity;
class PoseAnimator;

struct SwipePreviewFigure {
  Component* body = nullptr;   // switching it shows or hides the whole body at once
  Component* cloak = nullptr;
  Component* sword = nullptr;  // the same for the sword's parts
  PoseAnimator* pose = nullptr;
};

SwipePreviewFigure BuildSwipePreviewFigure(Engine& engine, Entity& root, int layer, float scale);

}  // namespace fb
