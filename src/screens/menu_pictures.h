#pragma once
// The pictures of the menus, painted once per run and shared by every scene load: the gold
// coin, the energy bolt, the lock, the arrows, the swipe prompt's hand, the marker over an
// enemy to go after and a portrait of each character drawn from the colours and shapes of its
// model.
#include <array>
#include <memory>

namespace fb {

class Texture;

struct MenuPictures {
  std::shared_ptr<Texture> coin, bolt, lock, swipeHand, chevronLeft, chevronRight, back, targetMark;
  // By model index (0-9), not by shop index.
  std::array<std::shared_ptr<Texture>, 10> portraits;

  static const MenuPictures& Get();
};

}  // namespace fb
