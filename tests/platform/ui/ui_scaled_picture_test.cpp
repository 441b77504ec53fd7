// The UI over a scene drawn smaller than the screen: at a fixed half scale it draws at full
// size over the stretched scene; on a big window at the automatic scale, below half, it draws
// into the smaller picture and is stretched with it. Either way it must land where its layout
// puts it, over the scene, with the whole screen covered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/gl_surface.h"
#include "platform/render/render_module.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace fb::test {
namespace {

TEST(UiScaledPicture, TheUiLandsWhereItsLayoutSaysAtEveryRenderScale) {
  const glm::ivec2 screen(2400, 1200);  // big enough for the automatic scale to go below half
  std::string err;
  auto surface = GlSurface::Create(screen.x, screen.y, &err);
  if (!surface) GTEST_SKIP() << "no OpenGL 3.3 context available (" << err << ")";
  UiEngine ui(screen);
  ui.engine.targetFrameRate = 120;
  RenderModule& render = RenderModule::Install(ui.engine);
  Entity* camEntity = ui.engine.CreateEntity("Camera");
  camEntity->SetTag("MainCamera");
  Camera* cam = camEntity->AddComponent<Camera>();
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = Color(1, 0, 0);
  // Off the centre sideways, so a UI drawn at the wrong size also lands in the wrong place.
  Entity* panel = ui.MakeRect(ui.MakeCanvas(), {0.5f, 0.5f}, {500, 300}, {400, 0});
  panel->AddComponent<Image>()->color = Color(0, 0, 1);

  struct Case {
    const char* name;
    float setting;  // 0: automatic, driven down by frames that cost what their pixels do
    bool uiInPicture;
  } cases[] = {{"fixed half scale, the UI at full size", 0.5f, false},
               {"automatic, below half, the UI in the picture", 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render.SetRenderScale(c.setting);
    for (int i = 0; i < 2000 && c.setting == 0 && render.RenderScale() > render.LowestAutomaticScale(); ++i) {
      const float s = render.RenderScale();
      render.ReportFrameTime(0.06f * s * s);
    }
    ASSERT_EQ(render.UiInPicture(), c.uiInPicture) << "at scale " << render.RenderScale();
    ui.Frame();
    EXPECT_LT(render.Stats().renderScale, 1.0f);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(render.ReadPixels(&w, &h, &px));
    // x right, y up from the bottom-left, like the UI's rectangles.
    auto at = [&](float x, float y) {
      const uint8_t* p = &px[(static_cast<size_t>(h - 1 - static_cast<int>(y)) * w + static_cast<int>(x)) * 4];
      return glm::ivec3(p[0], p[1], p[2]);
    };
    const glm::ivec3 blue(0, 0, 255), red(255, 0, 0);
    const UiRect r = ui.Rect(*panel);
    const glm::vec2 mid = 0.5f * (r.min + r.max);
    const float m = 5;  // a stretched picture's edges blur over a couple of its pixels
    EXPECT_EQ(at(mid.x, mid.y), blue);
    EXPECT_EQ(at(r.min.x + m, mid.y), blue);
    EXPECT_EQ(at(r.max.x - m, mid.y), blue);
    EXPECT_EQ(at(mid.x, r.min.y + m), blue);
    EXPECT_EQ(at(mid.x, r.max.y - m), blue);
    EXPECT_EQ(at(r.min.x - m, mid.y), red);
    EXPECT_EQ(at(r.max.x + m, mid.y), red);
    EXPECT_EQ(at(mid.x, r.max.y + m), red);
    EXPECT_EQ(at(1, 1), red) << "the whole screen is covered";
    EXPECT_EQ(at(w - 2, h - 2), red);
  }
}

}  // namespace
}  // namespace fb::test
