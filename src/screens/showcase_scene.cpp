/*
 * Builds a fixed scene through small helpers that each create an entity, place it and attach its
 * component, leaving the engine to hold the results. The main camera has to be placed before the
 * trail, which copies its facing, and created before the overlay figure, whose layer is taken out
 * of its mask. World objects come first, then the second camera, then the two canvases. Only the
 * render settings depend on a module being present.
 */
#include "screens/showcase_scene.h"

#include "platform/core/engine.h"
#include "platform/core/math_util.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_presets.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_module.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace fb {

namespace {

// The material is held through a shared pointer, so shapes given the same one all follow a change
// to it.
Entity* Shape(Engine& e, PrimitiveType type, glm::vec3 pos, glm::vec3 scale, std::shared_ptr<Material> m) {
  Entity* x = e.CreateEntity("Shape");
  x->GetTransform().SetPosition(pos);
  x->GetTransform().SetLocalScale(scale);
  x->AddComponent<MeshRenderer>(Mesh::Primitive(type), std::move(m));
  return x;
}

// The one `anchor` serves as both the first and the last argument of SetFixed, so callers cannot
// choose the two apart.
Entity* UiRectEntity(Engine& e, Entity* parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
  Entity* x = e.CreateEntity(name, parent);
  x->AddComponent<RectTransform>()->SetFixed(anchor, size, pos, anchor);
  return x;
}

// The text stretches over its parent, so the parent's size sets its area. It is returned so the
// caller can still change it, as the title does with its colour.
Text* Label(Engine& e, Entity* parent, const char* s, float size) {
  Entity* x = e.CreateEntity("Text", parent);
  x->AddComponent<RectTransform>()->SetStretch();
  Text* t = x->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->bold = true;
  return t;
}

}  // namespace

void BuildShowcaseScene(Engine& engine) {
  RenderModule* render = engine.GetModule<RenderModule>();
  // Without a render module the sky and lights are skipped and the entities are still built.
  if (render) {
    render->SetSky(Material::MakeSkyGradient(Color::Hex(0x7fb2e6), Color::Hex(0xdcebf7), Color::Hex(0x9fb7cc)));
    render->SetLight({0.4f, -1.0f, 0.6f}, Color(1.0f, 0.97f, 0.9f), 0.85f);
    render->SetAmbient(Color(0.42f, 0.47f, 0.56f));
  }

  Entity* camE = engine.CreateEntity("Main Camera");
  camE->SetTag(Camera::MAIN_CAMERA_TAG);
  camE->GetTransform().SetPosition({0, 11.0f, -17.0f});
  // Aimed after being placed, since the direction depends on the position: 10.2 down over 18
  // forward, a tilt of about 30 degrees.
  camE->GetTransform().LookAt({0, 0.8f, 1.0f});
  Camera* cam = camE->AddComponent<Camera>();
  cam->fieldOfView = 45;
  cam->clearFlags = CameraClear::Sky;

  // The ice with its pattern, and walls sharing one material.
  auto ice = Material::Create(Color::White());
  ice->texture = Texture::IcePattern();
  ice->textureScale = {3, 3};
  Shape(engine, PrimitiveType::Plane, {0, 0, 0}, glm::vec3(1), ice);
  auto wall = Material::Create(Color::Hex(0x8fa9c4));
  for (float x : {-5.0f, 5.0f}) Shape(engine, PrimitiveType::Box, {x, 0.5f, 0}, {0.4f, 1.0f, 10}, wall);
  // 10.4 is the 10 between the side walls' middles plus half a thickness (0.2) at each end, so the
  // corners close. The side towards the camera stays open.
  Shape(engine, PrimitiveType::Box, {0, 0.5f, 5}, {10.4f, 1.0f, 0.4f}, wall);

  // Every primitive in a row: the shared red material on most, one instance tinted gold.
  auto shared = Material::Create(Color::Hex(0xd0483c));
  const PrimitiveType row[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                               PrimitiveType::Cylinder, PrimitiveType::Cone};
  for (int i = 0; i < 5; ++i) {
    // x runs from -3.2 to 3.2 in steps of 1.6, which centres the five on the arena.
    Entity* s = Shape(engine, row[i], {-3.2f + i * 1.6f, 0.6f, 1.5f}, glm::vec3(0.8f), shared);
    // The capsule gets a material of its own here; writing to `shared` would turn the whole row
    // gold.
    if (i == 2) s->GetComponent<MeshRenderer>()->InstanceMaterial()->color = Color::Hex(0xf1c40f);
  }
  Entity* quad = Shape(engine, PrimitiveType::Quad, {0, 1.6f, 3.5f}, {2.0f, 1.0f, 1.0f},
                       Material::Unlit(Color::Hex(0x3d8bfd, 0.8f), BlendMode::Alpha));
  quad->GetTransform().SetRotation(LookRotation({0, 0, 1}));

  // A sprite: a slash trail across the middle, and a soft shadow.
  Entity* trail = engine.CreateEntity("Trail");
  trail->GetTransform().SetPosition({0, 1.2f, -0.5f});
  // The roll of -15 degrees is applied first, about the sprite's own z axis, then the camera's
  // facing. It is worked out once, so the trail does not follow a camera that moves later.
  trail->GetTransform().SetRotation(LookRotation(cam->GetTransform().Forward()) * AngleAxis(-15, {0, 0, 1}));
  trail->AddComponent<SpriteRenderer>(Sprite::WithSize(Texture::SlashTrail(), {3.0f, 0.6f}))->blend =
      BlendMode::Additive;
  Entity* shadow = engine.CreateEntity("Shadow");
  // Raised 0.01 above the ice at y = 0, as two surfaces at the same height would flicker. It
  // shares x and z with the spawn puff.
  shadow->GetTransform().SetPosition({2.5f, 0.01f, -1.5f});
  shadow->GetTransform().SetRotation(AngleAxis(90, {1, 0, 0}));
  shadow->AddComponent<SpriteRenderer>(Sprite::WithSize(Texture::SoftShadow(), {1.2f, 1.2f}));

  // Particle bursts that loop so any frame shows them.
  struct Fx {
    void (*configure)(ParticleSystem&);
    glm::vec3 pos;
  } effects[] = {{ConfigureSparks, {-2.5f, 1.5f, -1.0f}}, {ConfigureSpawnPuff, {2.5f, 0.2f, -1.5f}},
                 {ConfigureBloodSplash, {0.0f, 1.4f, 0.0f}}};
  for (const Fx& f : effects) {
    Entity* e = engine.CreateEntity("Effect");
    e->GetTransform().SetPosition(f.pos);
    // Points the effect upwards and a little towards the camera, which stands at negative z.
    e->GetTransform().SetRotation(LookRotation({0, 1, -0.5f}));
    ParticleSystem* ps = e->AddComponent<ParticleSystem>();
    f.configure(*ps);
    // Set after the preset, so it holds whatever the preset chose, and before playing starts.
    ps->loop = true;
    ps->Play();
  }

  // A second camera draws a small figure on top of the main view.
  constexpr int OVERLAY_LAYER = 20;
  // Clears bit 20 alone, so the main camera keeps its other layers and leaves the figure to the
  // overlay camera.
  cam->cullingMask &= ~(1u << OVERLAY_LAYER);
  Entity* figure = Shape(engine, PrimitiveType::Capsule, {50, 0.9f, 0}, glm::vec3(1), Material::Create(Color::Hex(0x2ecc71)));
  figure->SetLayer(OVERLAY_LAYER);
  Entity* insetE = engine.CreateEntity("Overlay Camera");
  insetE->GetTransform().SetPosition({50, 1.0f, -3.5f});
  insetE->GetTransform().LookAt({50, 0.9f, 0});
  Camera* inset = insetE->AddComponent<Camera>();
  // Keeps the colours already drawn and clears just the depth, so nothing in the arena can hide
  // the figure.
  inset->clearFlags = CameraClear::DepthOnly;
  inset->cullingMask = 1u << OVERLAY_LAYER;
  inset->depth = 1;
  // Fractions of the window: from 0.68 to 0.96 across and from 0.62 to 0.78 in height.
  inset->viewportRect = {0.68f, 0.62f, 0.28f, 0.16f};

  // A world-space bar over the middle of the arena.
  Entity* bar = engine.CreateEntity("World Bar");
  bar->GetTransform().SetPosition({0, 2.4f, 1.5f});
  Canvas* wc = bar->AddComponent<Canvas>();
  wc->renderMode = CanvasRenderMode::WorldSpace;
  // At 0.01 metres a unit, the 200 by 28 bar measures 2 by 0.28 metres.
  wc->metresPerUnit = 0.01f;
  bar->AddComponent<RectTransform>()->sizeDelta = {200, 28};
  Entity* fill = engine.CreateEntity("Bar", bar);
  fill->AddComponent<RectTransform>()->SetStretch();
  Slider* ws = fill->AddComponent<Slider>();
  // A display only: input must not move the value set below.
  ws->interactable = false;
  ws->SetValue(0.65f);
  ws->fillColor = Color::Hex(0x7cf29a);

  // A screen canvas with a title, a slider and a button.
  Entity* canvas = engine.CreateEntity("Canvas");
  canvas->AddComponent<Canvas>();
  Entity* title = UiRectEntity(engine, canvas, "Title", {0.5f, 1.0f}, {1000, 160}, {0, -80});
  Label(engine, title, "SHOWCASE", 100)->color = Color::Hex(0x0f1b29);
  Entity* slider = UiRectEntity(engine, canvas, "Slider", {0.5f, 0.0f}, {800, 60}, {0, 420});
  slider->AddComponent<Slider>()->SetValue(0.4f);
  Entity* button = UiRectEntity(engine, canvas, "Button", {0.5f, 0.0f}, {600, 160}, {0, 150});
  Image* img = button->AddComponent<Image>();
  img->color = Color::Hex(0x4cc46a);
  img->cornerRadius = 40;
  // No listener is added, so a press triggers no action of this scene.
  button->AddComponent<Button>();
  Label(engine, button, "BUTTON", 72);
}

}  // namespace fb
