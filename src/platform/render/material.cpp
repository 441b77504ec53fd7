/*
 * Builds materials by filling in a default-constructed one, with the sky variants layered on the
 * plain factory.
 */
#include "platform/render/material.h"

namespace fb {

std::shared_ptr<Material> Material::Create(Color color, bool lit, BlendMode blend) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->lit = lit;
  m->blend = blend;
  return m;
}

std::shared_ptr<Material> Material::MakeSkyGradient(Color top, Color horizon, Color bottom) {
  auto m = Create(top, false);
  m->isSky = true;
  m->skyTop = top;
  m->skyHorizon = horizon;
  m->skyBottom = bottom;
  return m;
}

// Goes through the three-colour overload, so black to white gets a mid-grey horizon if Lerp is
// linear.
std::shared_ptr<Material> Material::MakeSkyGradient(Color top, Color bottom) {
  return MakeSkyGradient(top, Lerp(top, bottom, 0.5f), bottom);
}

}  // namespace fb
