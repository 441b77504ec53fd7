#include "screens/swipe_preview_figure.h"

#include <memory>
#include <string_view>
#include <vector>

#include "world/stickman_templates.h"
#include "fighter/stickman_animator.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "swipe/pose_animator.h"

namespace fb {

namespace {

// One switch for several renderers: enabling it shows them all, disabling it hides them all.
class PartsSwitch : public Component {
 public:
  std::vector<Ref<MeshRenderer>> parts;
  void OnEnable() override { Set(true); }
  void OnDisable() override { Set(false); }

 private:
  void Set(bool on) {
    for (auto& p : parts)
      if (p) p->SetEnabled(on);
  }
};

// Hands the preview's "x" and "y" to the figure's animator, which holds the sword there.
class FigurePose : public PoseAnimator {
 public:
  Ref<StickmanAnimator> figure;
  void SetFloat(std::string_view key, float value) override {
    if (figure) figure->SetFloat(key, value);
  }
};

MeshRenderer* Part(Engine& engine, Entity& parent, const char* name, PrimitiveType shape, glm::vec3 pos, glm::vec3 size,
                   const std::shared_ptr<Material>& material) {
  Entity* e = engine.CreateEntity(name, &parent);
  e->GetTransform().SetLocalPosition(pos);
  e->GetTransform().SetLocalScale(size);
  return e->AddComponent<MeshRenderer>(Mesh::Primitive(shape), material);
}

void SetLayerBelow(Entity& e, int layer) {
  e.SetLayer(layer);
  for (Entity* c : e.Children()) SetLayerBelow(*c, layer);
}

}  // namespace

SwipePreviewFigure BuildSwipePreviewFigure(Engine& engine, Entity& root, int layer, float scale) {
  const auto body = Material::Create(Color::Hex(0xe8eef5, 0.85f), true, BlendMode::Alpha);
  const auto cloak = Material::Create(Color::Hex(0x3fa9f5, 0.85f), true, BlendMode::Alpha);
  const auto blade = Material::Create(Color::Hex(0xcfd8e3, 0.9f), true, BlendMode::Alpha);

  // The fighter's own build, its feet a figure's half height below the root.
  Entity* figure = engine.CreateEntity("PreviewFigure", &root);
  figure->GetTransform().SetLocalPosition({0, -1.0f * scale, 0});
  figure->GetTransform().SetLocalScale(glm::vec3(scale));
  PosableFigure f = BuildPosableFigure(*figure, body, body);
  // The arm's reach is worked out in the world, where the figure is small.
  f.animator->upperArmLength *= scale;
  f.animator->lowerArmLength *= scale;

  SwipePreviewFigure out;
  auto* bodySwitch = engine.CreateEntity("Body", &root)->AddComponent<PartsSwitch>();
  for (MeshRenderer* p : f.parts) bodySwitch->parts.emplace_back(p);
  out.body = bodySwitch;
  out.cloak = Part(engine, *f.chest, "Cloak", PrimitiveType::Box, {0, -0.2f, -0.16f}, {0.32f, 0.55f, 0.03f}, cloak);
  auto* swordSwitch = engine.CreateEntity("Sword", &root)->AddComponent<PartsSwitch>();
  swordSwitch->parts.emplace_back(
      Part(engine, *f.swordHolder, "Grip", PrimitiveType::Cylinder, {0, -0.05f, 0}, {0.05f, 0.08f, 0.05f}, blade));
  swordSwitch->parts.emplace_back(
      Part(engine, *f.swordHolder, "Blade", PrimitiveType::Box, {0, 0.6f, 0}, {0.07f, 1.1f, 0.03f}, blade));
  out.sword = swordSwitch;
  auto* pose = root.AddComponent<FigurePose>();
  pose->figure = f.animator;
  out.pose = pose;
  SetLayerBelow(root, layer);
  return out;
}

}  // namespace fb
