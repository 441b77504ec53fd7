#pragma once
// Draws a sprite as a textured quad in the world with the entity's transform (scale
// included), facing -z of its entity (a camera looking along the entity's forward sees it),
// tinted and blended; visible from both sides. Without a sprite it draws nothing.
#include <optional>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"

namespace fb {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite s) : sprite_(std::move(s)) {}

  Color color = Color::White();
  BlendMode blend = BlendMode::Alpha;
  bool lit = false;
  int sortingOrder = 0;  // higher draws on top among blended objects
  bool flipX = false;

  void SetSprite(Sprite s) { sprite_ = std::move(s); }
  void ClearSprite() { sprite_.reset(); }
  bool HasSprite() const { return sprite_.has_value(); }
  const Sprite* GetSprite() const { return sprite_ ? &*sprite_ : nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<Sprite> sprite_;
};

}  // namespace fb
