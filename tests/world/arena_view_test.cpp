// No view of the fight looks out into the void: every shipped arrangement of arena and camera
// rig (levels that share both show the same views), seen from each of its
// camera positions through an upright phone, a phone on its side and a square window, shows
// the arena or the land round it at every pixel of the picture's edge. The sky is painted in a
// colour nothing else has for the test; a border pixel of that colour is the void showing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "camera/camera_controller.h"
#include "camera/camera_trigger.h"
#include "game/level_settings.h"
#include "platform/app/app_options.h"
#include "platform/render/gl_surface.h"
#include "platform/render/material.h"
#include "platform/render/render_module.h"
#include "platform/ui/canvas.h"
#include "support/scene_fixture.h"
#include "support/shipped_levels.h"

namespace fb {
namespace {

using LevelChoice = test::ShippedRound;
// Small pictures of the three shapes: the field of view follows the shape, not the size.
constexpr glm::ivec2 SHAPES[] = {{108, 234}, {234, 108}, {160, 160}};
const Color VOID_COLOR(1, 0, 1);

bool IsVoid(const uint8_t* p) { return p[0] > 250 && p[1] < 5 && p[2] > 250; }

// The round `level` as --start begins it, then seen through a window of `shape`.
std::unique_ptr<test::SceneGame> StartedRound(const LevelChoice& level, glm::ivec2 shape) {
  AppOptions opt;
  opt.start = true;
  auto g = std::make_unique<test::SceneGame>(opt, [&](SettingsStore& s) {
    s.SetInt(GameController::LEVEL_TYPE_SELECTED_PREF_KEY, level.type);
    s.SetInt(GameController::CURRENT_LEVEL_PREF_KEY, level.index);
    s.SetInt(GameController::MAX_AVAILABLE_LEVEL_PREF_KEY, level.index);
  });
  g->engine.screenSize = shape;
  return g;
}

TEST(ArenaView, NoCameraPositionShowsTheVoidAtTheEdgeOfThePicture) {
  for (const glm::ivec2 shape : SHAPES) {
    std::string error;
    auto surface = GlSurface::Create(shape.x, shape.y, &error);
    if (!surface) GTEST_SKIP() << "no OpenGL 3.3 context available (" << error << "); the views are not rendered";
    for (const LevelChoice& level : test::ShippedRounds(true)) {
      const std::unique_ptr<test::SceneGame> started = StartedRound(level, shape);
      test::SceneGame& g = *started;
      GameController& gc = g.Gc();
      LevelSettings* ls = gc.CurrentLevelSettings();
      ASSERT_NE(ls, nullptr) << level.name;
      CameraController* rig = CameraController::OfMainCamera(g.engine);
      rig->InitializeCamera(gc.PlayerObject(), ls->cameraTriggers, ls->startCameraPositionIndex);
      RenderModule& render = RenderModule::Install(g.engine);
      render.SetSky(Material::MakeSkyGradient(VOID_COLOR, VOID_COLOR, VOID_COLOR));
      // Only the world: the prompt and the menus stay out of the picture.
      for (const auto& e : g.engine.Entities())
        if (e->GetComponent<Canvas>()) e->SetActive(false);
      std::set<std::tuple<float, float, float>> seen;
      for (size_t i = 0; i < ls->cameraTriggers.size(); ++i) {
        const glm::vec3 at = ls->cameraTriggers[i]->CameraPosition();
        if (!seen.insert({at.x, at.y, at.z}).second) continue;
        SCOPED_TRACE(testing::Message() << level.name << " from camera position " << i << " in " << shape.x << "x" << shape.y);
        rig->targetPosition = at;
        rig->GetTransform().SetPosition(at);
        g.Frames(1);
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        ASSERT_TRUE(render.ReadPixels(&w, &h, &px));
        int voids = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            if (x != 0 && y != 0 && x != w - 1 && y != h - 1) continue;
            voids += IsVoid(&px[(static_cast<size_t>(y) * w + x) * 4]);
          }
        EXPECT_EQ(voids, 0) << "edge pixels showing the void";
        int inside = 0;
        for (size_t k = 0; k < px.size(); k += 4) inside += IsVoid(&px[k]);
        EXPECT_EQ(inside, 0) << "pixels of the void anywhere in the picture";
      }
    }
  }
}

// The largest share of the picture covered by one connected patch of a single flat colour:
// pixels no more than `tolerance` from the patch's first pixel in every channel.
float LargestFlatPatch(const std::vector<uint8_t>& px, int w, int h, int tolerance) {
  std::vector<char> seen(static_cast<size_t>(w) * h, 0);
  std::vector<int> stack;
  int largest = 0;
  for (int start = 0; start < w * h; ++start) {
    if (seen[start]) continue;
    const uint8_t* c = &px[static_cast<size_t>(start) * 4];
    int count = 0;
    seen[start] = 1;
    stack.assign(1, start);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      ++count;
      const int x = i % w, y = i / w;
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
        const int j = n[1] * w + n[0];
        if (seen[j]) continue;
        const uint8_t* p = &px[static_cast<size_t>(j) * 4];
        if (std::abs(p[0] - c[0]) > tolerance || std::abs(p[1] - c[1]) > tolerance || std::abs(p[2] - c[2]) > tolerance)
          continue;
        seen[j] = 1;
        stack.push_back(j);
      }
    }
    largest = std::max(largest, count);
  }
  return static_cast<float>(largest) / static_cast<float>(w * h);
}

TEST(ArenaView, NoViewOfTheFightHasAFlatPatchOfOneColourOverATenthOfThePicture) {
  // The round's first view in a wide and a square window (an upright one shows the lane and
  // little else), with the chapter's own sky and every screen of the menus hidden: beside the
  // lane lies land with something standing on it, and no snow or rim burnt out to a flat white.
  const glm::ivec2 shapes[] = {{480, 270}, {300, 300}};
  for (const glm::ivec2 shape : shapes) {
    std::string error;
    auto surface = GlSurface::Create(shape.x, shape.y, &error);
    if (!surface) GTEST_SKIP() << "no OpenGL 3.3 context available (" << error << "); the views are not rendered";
    for (const LevelChoice& level : test::ShippedRounds(true)) {
      SCOPED_TRACE(testing::Message() << level.name << " in " << shape.x << "x" << shape.y);
      const std::unique_ptr<test::SceneGame> started = StartedRound(level, shape);
      test::SceneGame& g = *started;
      GameController& gc = g.Gc();
      LevelSettings* ls = gc.CurrentLevelSettings();
      ASSERT_NE(ls, nullptr);
      CameraController* rig = CameraController::OfMainCamera(g.engine);
      rig->InitializeCamera(gc.PlayerObject(), ls->cameraTriggers, ls->startCameraPositionIndex);
      RenderModule& render = RenderModule::Install(g.engine);
      for (const auto& e : g.engine.Entities())
        if (e->GetComponent<Canvas>()) e->SetActive(false);
      g.Frames(1);
      int w = 0, h = 0;
      std::vector<uint8_t> px;
      ASSERT_TRUE(render.ReadPixels(&w, &h, &px));
      EXPECT_LT(LargestFlatPatch(px, w, h, 3), 0.1f);
    }
  }
}

}  // namespace
}  // namespace fb
