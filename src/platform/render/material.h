#pragma once
// How a surface is shaded: a colour with alpha, an optional texture, lit (one directional
// light plus ambient) or unlit, and how it blends. Materials are shared through shared_ptr:
// changing a shared material changes every renderer that uses it; MeshRenderer's
// InstanceMaterial clones one for a single renderer. A sky material (MakeSkyGradient) is only
// used as the scene's sky (RenderModule::SetSky) and paints a vertical gradient across each
// camera's viewport.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/color.h"

namespace fb {

class Texture;

enum class BlendMode {
  Opaque,    // writes depth, drawn first
  Alpha,     // blended by alpha, drawn back to front after opaque objects
  Additive,  // adds colour times alpha; drawn with the blended objects
};

class Material {
 public:
  static std::shared_ptr<Material> Create(Color color = Color::White(), bool lit = true,
                                          BlendMode blend = BlendMode::Opaque);
  static std::shared_ptr<Material> Unlit(Color color, BlendMode blend = BlendMode::Opaque) {
    return Create(color, false, blend);
  }
  // Top of the viewport to the middle (horizon) to the bottom.
  static std::shared_ptr<Material> MakeSkyGradient(Color top, Color horizon, Color bottom);
  // Two colours: the horizon is their mean.
  static std::shared_ptr<Material> MakeSkyGradient(Color top, Color bottom);

  // A copy that shares the texture but nothing else.
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  Color color = Color::White();
  std::shared_ptr<Texture> texture;   // null: plain colour
  glm::vec2 textureScale{1, 1};       // uv = mesh uv * scale + offset
  glm::vec2 textureOffset{0, 0};
  bool lit = true;
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;
  // Drawn from the inside (its front faces culled): a copy of a part a little larger than it,
  // in a dark colour, shows as a rim round the part's outline.
  bool outline = false;
  // Blended objects with a higher order draw later (on top) regardless of distance.
  int sortingOrder = 0;

  bool isSky = false;
  Color skyTop, skyHorizon, skyBottom;
};

}  // namespace fb
