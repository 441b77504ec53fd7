#pragma once
// Animations of an entity's scale or of its UI alpha, from the present value to a target over
// a number of seconds of scaled time (unscaled if asked, for menus shown while the game is
// frozen). A new tween of the same property on the same entity replaces the running one, which
// ends without its completion callback. A tween whose entity is destroyed ends quietly.
// Alpha is that of the entity's CanvasGroup if it has one, else of its Image or Text colour.
// The TweenModule advances tweens at the start of every frame (before any Update); a tween
// first moves in the frame after the one that started it.
//   Tween::Scale(button, 1.1f, 0.15f, Ease::QuadInOut).OnComplete([&] { ... });
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/tween/ease.h"

namespace fb {

class Entity;
class TweenModule;

// Refers to one started tween; stays safe to use after the tween ended (it then does nothing).
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenModule* module, uint64_t id) : module_(module), id_(id) {}

  // Runs once when the tween reaches its target (not when it is cancelled or replaced).
  TweenHandle& OnComplete(std::function<void()> fn);
  // Advances by unscaled time instead of scaled time.
  TweenHandle& Unscaled(bool on = true);
  bool Running() const;
  void Cancel();
  uint64_t Id() const { return id_; }

 private:
  TweenModule* module_ = nullptr;
  uint64_t id_ = 0;
};

class Tween {
 public:
  // Uniform local scale.
  static TweenHandle Scale(Entity& e, float targetScale, float seconds, Ease ease = Ease::Linear);
  static TweenHandle Scale(Entity& e, glm::vec3 targetScale, float seconds, Ease ease = Ease::Linear);
  static TweenHandle Alpha(Entity& e, float targetAlpha, float seconds, Ease ease = Ease::Linear);
  static bool IsTweening(const Entity& e);
  // Ends every tween of the entity where it stands, without completion callbacks.
  static void Cancel(Entity& e);
};

}  // namespace fb
