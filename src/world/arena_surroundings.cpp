#include "world/arena_surroundings.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "world/level_data.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/math_util.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace fb {

namespace {

// The snowfield reaches this far from the arena's middle in every direction.
constexpr float FIELD_HALF_SIZE = 90.0f;
// World units one repeat of the snow's pattern covers.
constexpr float SNOW_TILE_SIZE = 7.0f;

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

// Tileable value noise on a grid of `cells`.
float Noise(float u, float v, int cells) {
  const float x = u * cells, y = v * cells;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = glm::smoothstep(0.0f, 1.0f, x - x0), fy = glm::smoothstep(0.0f, 1.0f, y - y0);
  auto at = [cells](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells); };
  return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx), glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

}  // namespace

// Soft wind-blown shading on white: the level's tint comes from the material's colour.
std::shared_ptr<Texture> SnowTexture() {
  static const std::shared_ptr<Texture> t = [] {
    constexpr int N = 128;
    std::vector<uint8_t> px(N * N * 4);
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i) {
        const float u = (i + 0.5f) / N, v = (j + 0.5f) / N;
        const float n = 0.5f * Noise(u, v, 4) + 0.3f * Noise(u, v, 9) + 0.2f * Noise(u, v, 23);
        // Wind ripples across the field: bands a little darker on their lee side.
        const float ripple = 0.5f + 0.5f * std::sin((u * 6.0f + v * 2.0f + 0.6f * Noise(u, v, 5)) * 6.2831853f);
        const auto shade = static_cast<uint8_t>(255.0f * (0.72f + 0.2f * n + 0.08f * ripple));
        uint8_t* p = &px[(j * N + i) * 4];
        p[0] = p[1] = shade;
        p[2] = 255;
        p[3] = 255;
      }
    return Texture::FromRgba(N, N, std::move(px), TextureWrap::Repeat);
  }();
  return t;
}

namespace {

Entity* Piece(Entity& parent, const std::string& name, PrimitiveType shape, glm::vec3 pos, glm::vec3 size,
              const std::shared_ptr<Material>& material, float yawDegrees = 0) {
  Entity* e = parent.GetEngine().CreateEntity(name, &parent);
  e->GetTransform().SetLocalPosition(pos);
  e->GetTransform().SetLocalRotation(EulerToQuat({0, yawDegrees, 0}));
  e->GetTransform().SetLocalScale(size);
  e->AddComponent<MeshRenderer>(Mesh::Primitive(shape), material);
  return e;
}

}  // namespace

void AddArenaSurroundings(Entity& root, const LevelData& level, float floorTop) {
  Engine& engine = root.GetEngine();
  Entity* land = engine.CreateEntity("Surroundings", &root);
  const float ground = floorTop - SNOWFIELD_DROP;

  // Snow takes a little of the sky's colour, and is kept grey enough that the sun on it does
  // not burn its shading out to a flat white.
  auto snow = Material::Create(Mix(Color(0.84f, 0.87f, 0.92f), level.skyBottom, 0.3f));
  snow->texture = SnowTexture();
  snow->textureScale = glm::vec2(2 * FIELD_HALF_SIZE / SNOW_TILE_SIZE);
  Entity* field = Piece(*land, "Snowfield", PrimitiveType::Box, {0, ground - 0.5f, 0},
                        {2 * FIELD_HALF_SIZE, 1, 2 * FIELD_HALF_SIZE}, snow);
  field->AddComponent<BoxCollider>(glm::vec3(1));

  // Drifts, rocks and firs about the field, clear of the platform, thicker along its sides
  // where the wide views look.
  auto drift = Material::Create(Mix(Color(0.86f, 0.89f, 0.95f), level.skyBottom, 0.2f));
  auto rock = Material::Create(Mix(Color(0.36f, 0.4f, 0.48f), level.wallColor, 0.3f));
  auto fir = Material::Create(Color(0.16f, 0.34f, 0.3f));
  auto trunk = Material::Create(Color(0.3f, 0.22f, 0.16f));
  const float w = level.halfWidth, l = level.halfLength;
  struct Drift {
    float x, z, size;
  };
  const Drift drifts[] = {{-w - 4, -l + 2, 3.0f}, {w + 5, -2, 3.6f}, {-w - 6, 5, 4.2f}, {w + 3.5f, l - 1, 2.6f},
                          {-w - 3, l + 6, 3.2f},  {w + 8, l + 9, 4.8f}, {-w - 10, -8, 4.0f}, {2, l + 12, 3.8f}};
  for (const Drift& d : drifts)
    Piece(*land, "Drift", PrimitiveType::Sphere, {d.x, ground, d.z}, {d.size * 1.6f, d.size * 0.5f, d.size}, drift);
  // Rocks: rounded boulders half sunk in the snow.
  const glm::vec4 rocks[] = {{-w - 2.2f, -3, 1.3f, 25}, {w + 2.6f, 3.5f, 1.0f, 70}, {-w - 7, l + 2, 1.8f, 10},
                             {w + 6, -l - 3, 1.5f, 45}, {w + 2.4f, l + 4, 1.2f, 5},  {-w - 3.2f, l - 2, 0.8f, 60}};
  for (const glm::vec4& r : rocks)
    Piece(*land, "Rock", PrimitiveType::Sphere, {r.x, ground + r.z * 0.15f, r.y}, {r.z * 1.3f, r.z * 0.8f, r.z}, rock, r.w);
  // Firs: three tiers of boughs on a short trunk, `size` tall.
  const glm::vec3 firs[] = {{-w - 5, -4, 3.0f}, {-w - 4.5f, 1, 2.4f}, {w + 4.5f, -6, 2.8f}, {w + 5.5f, 7, 3.2f},
                            {-w - 8, l + 3, 3.0f}, {w + 9, l + 4, 2.6f}, {-w - 3.5f, l + 10, 2.8f}, {w + 3.5f, l + 14, 3.4f},
                            {-w - 12, -l, 3.2f}, {w + 12, 1, 3.0f}};
  // Beyond the hand-placed ones, a scatter along both sides and past the far end, so that a
  // wide window's sides show a wood's edge rather than open snow. Placed by a fixed hash, so
  // every level of a shape shows the same land.
  std::vector<glm::vec3> scatteredFirs;
  for (int row = 0; row < 14; ++row) {
    const float z = -l - 6.0f + static_cast<float>(row) * (2.0f * l + 30.0f) / 13.0f;
    for (int side = -1; side <= 1; side += 2) {
      for (int band = 0; band < 2; ++band) {
        const float h = Hash(row * 7 + band, side + 3);
        const float x = static_cast<float>(side) * (w + 3.0f + 5.5f * static_cast<float>(band) + 3.0f * h);
        const float dz = (Hash(row, band * 5 + side) - 0.5f) * 2.0f;
        if ((row + band) % 3 == 0) {
          const float size = 0.9f + 0.8f * h;
          Piece(*land, "Rock", PrimitiveType::Sphere, {x, ground + size * 0.15f, z + dz},
                {size * 1.3f, size * 0.8f, size}, rock, 90.0f * h);
        } else if ((row + band) % 3 == 1) {
          scatteredFirs.push_back({x, z + dz, 2.4f + 1.4f * h});
        } else {
          const float size = 2.0f + 1.6f * h;
          Piece(*land, "Drift", PrimitiveType::Sphere, {x, ground, z + dz}, {size * 1.6f, size * 0.5f, size}, drift);
        }
      }
    }
  }
  std::vector<glm::vec3> allFirs(std::begin(firs), std::end(firs));
  allFirs.insert(allFirs.end(), scatteredFirs.begin(), scatteredFirs.end());
  for (const glm::vec3& f : allFirs) {
    const float size = f.z;
    Piece(*land, "FirTrunk", PrimitiveType::Cylinder, {f.x, ground + 0.1f * size, f.y},
          {0.12f * size, 0.1f * size, 0.12f * size}, trunk);
    for (int tier = 0; tier < 3; ++tier) {
      const float t = static_cast<float>(tier);
      const float height = (0.5f - 0.08f * t) * size, radius = (0.36f - 0.09f * t) * size;
      Piece(*land, "Fir", PrimitiveType::Cone, {f.x, ground + (0.2f + 0.24f * t) * size + height * 0.5f, f.y},
            {2 * radius, height, 2 * radius}, fir);
    }
  }
}

}  // namespace fb
