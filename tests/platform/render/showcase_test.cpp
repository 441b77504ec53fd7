// A small arena scene with everything the renderer offers, written to
// <build>/render_showcase.png for people to look at. The checks only guard that it drew.
#include <gtest/gtest.h>

#include "platform/render/debug_draw.h"
#include "platform/render/image_io.h"
#include "platform/render/particle_presets.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "render_fixture.h"

namespace fb::test {
namespace {

class Showcase : public RenderTest {
 protected:
  // Position, rotation and scale are all relative to the parent, so placing and turning the root
  // moves the whole figure.
  Entity* Part(Entity* parent, PrimitiveType type, glm::vec3 pos, glm::vec3 scale, std::shared_ptr<Material> m,
               glm::vec3 euler = glm::vec3(0)) {
    Entity* e = engine->CreateEntity("Part", parent);
    e->GetTransform().SetLocalPosition(pos);
    e->GetTransform().SetLocalEulerAngles(euler);
    e->GetTransform().SetLocalScale(scale);
    e->AddComponent<MeshRenderer>(Mesh::Primitive(type), std::move(m));
    return e;
  }

  // A stickman about 1.8 m tall standing on the floor at `pos`, facing `yaw` degrees.
  void Stickman(glm::vec3 pos, float yaw, Color color, float armSwing) {
    auto body = Material::Create(color);
    auto blade = Material::Create(Color(0.85f, 0.9f, 1.0f));
    Entity* root = engine->CreateEntity("Stickman");
    root->GetTransform().SetPosition(pos);
    root->GetTransform().SetEulerAngles({0, yaw, 0});
    const float limb = 0.09f;
    Part(root, PrimitiveType::Sphere, {0, 1.62f, 0}, glm::vec3(0.3f), body);
    Part(root, PrimitiveType::Capsule, {0, 1.15f, 0}, {0.2f, 0.3f, 0.2f}, body);
    for (float side : {-1.0f, 1.0f}) {
      Part(root, PrimitiveType::Capsule, {side * 0.12f, 0.62f, 0}, {limb * 2, 0.2f, limb * 2}, body, {0, 0, side * 8});
      Part(root, PrimitiveType::Capsule, {side * 0.16f, 0.22f, 0}, {limb * 2, 0.2f, limb * 2}, body);
      Part(root, PrimitiveType::Sphere, {side * 0.16f, 0.04f, 0.05f}, {0.12f, 0.08f, 0.2f}, body);
      // The upper arm gets half of armSwing and the forearm all of it, which bends the elbow: a
      // swing of 60 pitches them by -30 and -60 degrees.
      Part(root, PrimitiveType::Capsule, {side * 0.28f, 1.25f, 0.05f}, {limb * 2, 0.17f, limb * 2}, body,
           {-armSwing * 0.5f, 0, side * 25});
      Part(root, PrimitiveType::Capsule, {side * 0.38f, 1.0f, 0.2f}, {limb * 2, 0.16f, limb * 2}, body,
           {-armSwing, 0, side * 10});
    }
    // Hangs on the root, not on the forearm, so it does not follow armSwing; x 0.42 puts it beside
    // the side = 1 forearm at 0.38.
    Part(root, PrimitiveType::Box, {0.42f, 1.1f, 0.75f}, {0.04f, 0.08f, 0.9f}, blade, {-10, 0, 0});
    // A blob shadow lying on the ice.
    Entity* shadow = engine->CreateEntity("Shadow", root);
    // Lifted by 0.01 so that it does not compete with the floor plane at y = 0 for the same depth.
    shadow->GetTransform().SetLocalPosition({0, 0.01f, 0});
    shadow->GetTransform().SetLocalRotation(AngleAxis(90, {1, 0, 0}));
    shadow->AddComponent<SpriteRenderer>(Sprite::WithSize(Texture::SoftShadow(), {1.1f, 1.1f}));
  }
};

TEST_F(Showcase, ArenaScene) {
  std::string err;
  // NeedGl would make a surface of W x H, 160 x 240. This picture is larger, so the surface is
  // made here, and screenSize, which SetUp filled in, has to be changed to match.
  surface = GlSurface::Create(540, 1170, &err);
  if (!surface) GTEST_SKIP() << "no OpenGL 3.3 context available (" << err << ")";
  engine->screenSize = {540, 1170};

  render->SetSky(Material::MakeSkyGradient(Color::Hex(0x7fb2e6), Color::Hex(0xdcebf7), Color::Hex(0x9fb7cc)));
  render->SetLight({0.4f, -1.0f, 0.6f}, Color(1.0f, 0.97f, 0.9f), 0.85f);
  render->SetAmbient(Color(0.42f, 0.47f, 0.56f));

  Camera* cam = AddCamera({0, 6.5f, -9.5f}, {0, 0.6f, 0.5f});
  // AddCamera clears to black, which would leave the sky set above unseen.
  cam->clearFlags = CameraClear::Sky;
  cam->fieldOfView = 50;

  auto ice = Material::Create(Color::White());
  ice->texture = Texture::IcePattern();
  ice->textureScale = {3, 3};
  Entity* floor = engine->CreateEntity("Floor");
  floor->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Plane), ice);
  auto wall = Material::Create(Color::Hex(0xb9c9d8));
  for (float x : {-5.0f, 5.0f}) AddBox({x, 0.5f, 0}, wall, {0.4f, 1.0f, 10});
  // 10.4 is the 10 between the side walls' centres plus half their 0.4 thickness at each end,
  // which closes the corners. The side towards the camera stays open.
  AddBox({0, 0.5f, 5}, wall, {10.4f, 1.0f, 0.4f});

  // The yaws differ by 180 degrees, so the two figures face each other's side: 70 turns the one at
  // negative x towards +x, -110 the other towards -x.
  Stickman({-1.2f, 0, 0.3f}, 70, Color::Hex(0x2b2f3a), 60);
  Stickman({1.2f, 0, 0.6f}, -110, Color::Hex(0xc0392b), 40);

  // A snowball, a slash trail and an arrow marker.
  auto snow = Material::Create(Color::Hex(0xf4f8ff));
  Entity* ball = engine->CreateEntity("Snowball");
  ball->GetTransform().SetPosition({2.6f, 0.35f, -1.8f});
  ball->GetTransform().SetLocalScale(glm::vec3(0.7f));
  ball->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Sphere), snow);
  Entity* trail = engine->CreateEntity("Trail");
  trail->GetTransform().SetPosition({0, 1.45f, 0.2f});
  // The right-hand factor acts first: the sprite is rolled by -20 degrees about its own z axis,
  // then turned parallel to the camera's view plane.
  trail->GetTransform().SetRotation(LookRotation(cam->GetTransform().Forward()) * AngleAxis(-20, {0, 0, 1}));
  auto* tr = trail->AddComponent<SpriteRenderer>(Sprite::WithSize(Texture::SlashTrail(), {2.6f, 0.5f}));
  tr->blend = BlendMode::Additive;
  Entity* arrow = engine->CreateEntity("Arrow");
  arrow->GetTransform().SetPosition({-2.6f, 0.02f, -2.2f});
  arrow->GetTransform().SetRotation(AngleAxis(90, {1, 0, 0}));
  arrow->AddComponent<SpriteRenderer>(Sprite::WithSize(Texture::Arrow(), {0.8f, 0.8f}))->color = Color(1, 0.85f, 0.2f, 0.9f);

  struct Fx {
    void (*configure)(ParticleSystem&);
    glm::vec3 pos;
    glm::vec3 forward;
  } effects[] = {{ConfigureSparks, {0, 1.35f, 0.4f}, {0, 1, -1}},
                 {ConfigureBloodSplash, {1.2f, 1.3f, 0.6f}, {1, 0.5f, -0.3f}},
                 {ConfigureSpawnPuff, {-2.8f, 0.1f, 2.5f}, {0, 1, 0}},
                 {ConfigureSnowballBurst, {2.6f, 0.5f, -1.8f}, {0, 1, 0}},
                 {ConfigureBodyClash, {-0.2f, 1.0f, 0.4f}, {0, 0, -1}}};
  std::vector<ParticleSystem*> systems;
  for (const Fx& f : effects) {
    Entity* e = engine->CreateEntity("Fx");
    e->GetTransform().SetPosition(f.pos);
    e->GetTransform().SetRotation(LookRotation(f.forward));
    ParticleSystem* ps = e->AddComponent<ParticleSystem>();
    f.configure(*ps);
    ps->Play();
    systems.push_back(ps);
  }

  // An inset camera drawing a small figure on top (a character preview).
  constexpr int PREVIEW = 7;
  // The two masks split on this bit: the main camera skips layer 7 and the inset draws nothing
  // else.
  cam->cullingMask &= ~(1u << PREVIEW);
  Entity* figure = engine->CreateEntity("Preview");
  figure->SetLayer(PREVIEW);
  figure->GetTransform().SetPosition({50, 0.9f, 0});
  figure->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Capsule), Material::Create(Color::Hex(0xf1c40f)));
  Camera* inset = AddCamera({50, 1.0f, -3.5f}, {50, 0.9f, 0}, "Inset", false);
  // Keeps the colours already drawn and resets depth, so the arena shows behind the figure but
  // cannot hide it. That needs the inset to come after the main camera, hence depth 1.
  inset->clearFlags = CameraClear::DepthOnly;
  inset->cullingMask = 1u << PREVIEW;
  inset->depth = 1;
  // 0.7 + 0.26 and 0.78 + 0.18 both end at 0.96, a margin of 4 percent; on 540 x 1170 the inset is
  // about 140 x 211 pixels.
  inset->viewportRect = {0.7f, 0.78f, 0.26f, 0.18f};

  for (int i = 0; i < 6; ++i) engine->Tick(1.0f / 60);
  // Added just before the last tick, whose frame is the one read back. The lines run at z = -4,
  // -2, 0, 2 and 4 and end at x = -4.8 and 4.8, the inner faces of the side walls.
  for (int i = 0; i < 5; ++i) DebugDraw::Line(*engine, {-4.8f, 0.02f, -4 + i * 2.0f}, {4.8f, 0.02f, -4 + i * 2.0f}, Color(0, 0.6f, 1, 0.5f));
  engine->Tick(1.0f / 60);

  int w = 0, h = 0;
  std::vector<uint8_t> px;
  ASSERT_TRUE(render->ReadPixels(&w, &h, &px));
  const std::string path = FB_BINARY_DIR "/render_showcase.png";
  ASSERT_TRUE(WritePng(path, w, h, px));
  std::printf("showcase: %s, %d draw calls, %d triangles, %d particles\n", path.c_str(), render->Stats().drawCalls,
              render->Stats().triangles, render->Stats().particles);
  EXPECT_EQ(render->Stats().cameras, 2);
  EXPECT_GT(render->Stats().particles, 0);
  // Seven ticks are under 0.12 s, so even short effects must still have particles.
  for (ParticleSystem* ps : systems) EXPECT_GT(ps->AliveCount(), 0);
}

}  // namespace
}  // namespace fb::test
