#pragma once
// Lays a menu's two halves out for the window's shape: stacked, `first` above `second`, on a
// portrait screen; side by side, `first` on the left, on a landscape one. Both keep clear of
// a band of `topInset` reference pixels at the top for the title and the wallet.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Entity;

class OrientationSplit : public Component {
 public:
  Ref<Entity> first, second;
  float topInset = 0;

  void OnEnable() override;
  void Update() override;

  // Applies the layout for a landscape (or portrait) screen at once.
  void Apply(bool landscape);
  bool Landscape() const { return landscape_; }

 private:
  bool applied_ = false;
  bool landscape_ = false;
};

}  // namespace fb
