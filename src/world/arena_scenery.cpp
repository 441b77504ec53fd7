#include "world/arena_scenery.h"

#include <string>

#include "world/arena_surroundings.h"
#include "world/level_data.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace fb {

namespace {

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Entity* Piece(Entity& parent, const std::string& name, PrimitiveType shape, glm::vec3 pos, glm::vec3 size,
              const std::shared_ptr<Material>& material) {
  Entity* e = parent.GetEngine().CreateEntity(name, &parent);
  e->GetTransform().SetLocalPosition(pos);
  e->GetTransform().SetLocalScale(size);
  e->AddComponent<MeshRenderer>(Mesh::Primitive(shape), material);
  return e;
}

// A cloud: a few flattened puffs around `at`, larger in the middle.
void Cloud(Entity& parent, glm::vec3 at, float size, const std::shared_ptr<Material>& material) {
  struct Puff {
    glm::vec3 offset;
    float scale;
  };
  static constexpr Puff PUFFS[] = {{{0, 0, 0}, 1.0f},         {{-0.9f, -0.15f, 0.2f}, 0.7f},
                                   {{0.95f, -0.1f, -0.1f}, 0.75f}, {{0.35f, 0.3f, 0.35f}, 0.6f},
                                   {{-0.4f, 0.2f, -0.4f}, 0.55f}};
  Entity* c = parent.GetEngine().CreateEntity("Cloud", &parent);
  c->GetTransform().SetLocalPosition(at);
  for (const Puff& p : PUFFS)
    Piece(*c, "Puff", PrimitiveType::Sphere, p.offset * size, glm::vec3(1.6f, 0.7f, 1.2f) * (size * p.scale), material);
}

}  // namespace

const std::shared_ptr<Texture>& FloorIceTexture() {
  static const std::shared_ptr<Texture> ice = Texture::IcePattern();
  return ice;
}

const std::shared_ptr<Texture>& WallIceTexture() {
  static const std::shared_ptr<Texture> wall = Texture::IcePattern(128, 11);
  return wall;
}

std::shared_ptr<Material> MakeLevelSky(const LevelData& level) {
  return Material::MakeSkyGradient(level.skyTop, level.skyBottom, Mix(level.skyBottom, level.skyTop, 0.45f));
}

void AddArenaScenery(Entity& root, const LevelData& level, float floorTop, float wallThickness) {
  const float w = level.halfWidth, l = level.halfLength;
  Entity* scenery = root.GetEngine().CreateEntity("Scenery", &root);

  // Snow along the wall tops makes the rim read as a wall from far above.
  // Grey enough, and grained, that the sun does not burn it out into a flat white band.
  auto snow = Material::Create(Color(0.84f, 0.86f, 0.91f));
  snow->texture = SnowTexture();
  snow->textureScale = {1.0f, 2 * l / 3.0f};
  const float capY = floorTop + level.wallHeight + 0.06f, t = wallThickness + 0.08f, t2 = wallThickness / 2;
  // Railed sides have no wall to cap.
  if (!level.railedSides) {
    Piece(*scenery, "SnowLeft", PrimitiveType::Box, {-w - t2, capY, 0}, {t, 0.12f, 2 * l + 2 * wallThickness}, snow);
    Piece(*scenery, "SnowRight", PrimitiveType::Box, {w + t2, capY, 0}, {t, 0.12f, 2 * l + 2 * wallThickness}, snow);
  }
  Piece(*scenery, "SnowFar", PrimitiveType::Box, {0, capY, l + t2}, {2 * w + 2 * wallThickness, 0.12f, t}, snow);
  Piece(*scenery, "SnowNear", PrimitiveType::Box, {0, capY, -l - t2}, {2 * w + 2 * wallThickness, 0.12f, t}, snow);

  // The platform is a block of ice floating in the sky: a deeper, bluer body under the floor
  // slab, narrowing downwards.
  Color deep = Mix(level.iceColor, level.wallColor, 0.45f);
  auto body = Material::Create(deep);
  const float bw = 2 * w + 2 * wallThickness, bl = 2 * l + 2 * wallThickness;
  Piece(*scenery, "IceBlock", PrimitiveType::Box, {0, floorTop - 2.2f, 0}, {bw - 0.2f, 2.4f, bl - 0.2f}, body);
  Piece(*scenery, "IceRoot", PrimitiveType::Box, {0, floorTop - 4.4f, 0}, {bw - 1.6f, 2.2f, bl - 1.6f}, body);

  // Clouds below and around the platform, tinted faintly by the sky.
  auto cloud = Material::Create(Mix(Color(1, 1, 1), level.skyBottom, 0.25f));
  const glm::vec4 CLOUDS[] = {
      {-5, -9, l + 10, 1.5f},  {4, -11, l + 16, 1.8f},  {-12, -13, l + 22, 2.2f}, {12, -10, l + 9, 1.6f},
      {0, -15, l + 28, 2.4f},  {-w - 8, -9, 3, 1.6f},   {w + 9, -11, -5, 1.9f},   {-w - 10, -13, -13, 2.1f},
      {w + 7, -8, 9, 1.4f},    {-2, -14, -l - 8, 2.2f}, {9, -12, l + 20, 1.7f},   {-9, -10, l + 13, 1.3f}};
  for (const glm::vec4& c : CLOUDS) Cloud(*scenery, {c.x, floorTop + c.y, c.z}, c.w, cloud);
}

}  // namespace fb
