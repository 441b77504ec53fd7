#include "spawning/snowball_template.h"

#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/slicer/mesh_primitives.h"
#include "spawning/snowball_controller.h"

namespace fb {

namespace {
constexpr float SNOWBALL_RADIUS = 0.45f;
constexpr float SNOWBALL_SHADOW_SIZE = SNOWBALL_RADIUS * 3.0f;
constexpr float SHADOW_LIFT = 0.012f;

// A soft round blob on a floor sheet. The controller keeps the shadow's entity exactly at
// floor height, so the sheet itself sits a hair above it to stay clear of the ice.
std::shared_ptr<Mesh> SnowballShadowMesh() {
  MeshData sheet = MakePlane(SNOWBALL_SHADOW_SIZE, SNOWBALL_SHADOW_SIZE);
  for (glm::vec3& p : sheet.positions) p.y += SHADOW_LIFT;
  return Mesh::Create(std::move(sheet));
}

std::shared_ptr<Material> SnowballShadowMaterial() {
  auto m = Material::Unlit(Color(0.04f, 0.07f, 0.14f, 0.55f), BlendMode::Alpha);
  m->texture = Texture::SoftShadow();
  return m;
}
}  // namespace

TemplateRef MakeSnowballTemplate() {
  static const std::shared_ptr<Mesh> mesh = Mesh::Create(MakeIcosphere(SNOWBALL_RADIUS, 2));
  static const std::shared_ptr<Mesh> shadowMesh = SnowballShadowMesh();
  static const std::shared_ptr<Material> snow = Material::Create(Color(0.95f, 0.97f, 1.0f, 1));
  static const std::shared_ptr<Material> shade = SnowballShadowMaterial();
  return MakeTemplate("Snowball", [](Entity& root) {
    root.SetTag(StickmanGeneralController::ENEMY_SLICEABLE_PART_TAG);
    root.SetLayer(StickmanGeneralController::LAYER_ENEMY_SLICEABLE);
    root.AddComponent<MeshRenderer>(mesh, snow);
    root.AddComponent<SphereCollider>(SNOWBALL_RADIUS);
    auto* body = root.AddComponent<RigidBody>(1.0f);
    body->SetBounciness(0.3f);
    Entity* shadow = root.GetEngine().CreateEntity("SnowballShadow", &root);
    // A child, so it goes with the snowball; the controller keeps it flat in world space.
    shadow->AddComponent<MeshRenderer>(shadowMesh, shade);
    auto* ctrl = root.AddComponent<SnowballController>();
    ctrl->shadow = shadow;
    ctrl->verticalImpulse = 4.0f;
    ctrl->horizontalImpulse = 1.0f;
    ctrl->torque = 3.0f;
    ctrl->mapCenter = glm::vec3(0, 0.6f, 0);
  });
}

}  // namespace fb
