#pragma once
// Fixtures for renderer tests: a headless engine with a RenderModule, and the same with an
// offscreen GL surface whose pixels can be read back. GL tests skip (with the reason) where
// no context can be made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math_util.h"
#include "platform/render/camera.h"
#include "platform/render/gl_surface.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"

namespace fb::test {

struct Rgba {
  int r, g, b, a;
};

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int W = 160, H = 240;

  void SetUp() override {
    EngineConfig cfg;
    cfg.seed = 1234;
    engine = std::make_unique<Engine>(cfg);
    engine->screenSize = {W, H};
    render = &RenderModule::Install(*engine);
  }
  void TearDown() override {
    engine.reset();
    surface.reset();
  }

  // Call first in GL tests.
  void NeedGl() {
    std::string err;
    surface = GlSurface::Create(W, H, &err);
    if (!surface) GTEST_SKIP() << "no OpenGL 3.3 context available (" << err << "); GL rendering not tested";
  }

  Camera* AddCamera(glm::vec3 pos, glm::vec3 target, const char* name = "Camera", bool main = true) {
    Entity* e = engine->CreateEntity(name);
    if (main) e->SetTag("MainCamera");
    e->GetTransform().SetPosition(pos);
    e->GetTransform().LookAt(target);
    Camera* c = e->AddComponent<Camera>();
    c->clearFlags = CameraClear::SolidColor;
    c->backgroundColor = Color::Black();
    return c;
  }

  MeshRenderer* AddBox(glm::vec3 pos, std::shared_ptr<Material> m, glm::vec3 scale = glm::vec3(1), int layer = 0) {
    Entity* e = engine->CreateEntity("Box");
    e->SetLayer(layer);
    e->GetTransform().SetPosition(pos);
    e->GetTransform().SetLocalScale(scale);
    return e->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), std::move(m));
  }

  // Renders one frame and reads it back.
  void Frame() {
    engine->Tick(1.0f / 60);
    int w = 0, h = 0;
    ASSERT_TRUE(render->ReadPixels(&w, &h, &pixels));
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
  }

  // x right, y up from the bottom-left, like screen points.
  Rgba At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(H - 1 - y) * W + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  Rgba At(glm::vec3 screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }

  std::unique_ptr<GlSurface> surface;
  std::unique_ptr<Engine> engine;
  RenderModule* render = nullptr;
  std::vector<uint8_t> pixels;
};

inline bool Near(Rgba c, int r, int g, int b, int tol = 12) {
  return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

inline std::ostream& operator<<(std::ostream& o, const Rgba& c) {
  return o << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

}  // namespace fb::test
