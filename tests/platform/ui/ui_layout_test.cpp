// Canvas scaling, anchor/pivot layout and world-space canvases.
#include <cmath>

#include "ui_fixture.h"

namespace fb::test {
namespace {

// The inputs combine per axis: the size is the span between the anchors plus sizeDelta, and the
// pivot lies at its own fraction of that span plus anchoredPosition. For the top-right case the
// pivot is at (1080 - 20, 2340 - 40) = (1060, 2300), and taking off 300 x 150 gives the corner
// (760, 2150).
struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  // Expected rectangles in reference pixels on the phone canvas (1080 x 2340) and on the
  // desktop canvas (4160 x 2340: the portrait reference fits by height, the sides widen).
  UiRect phone, desktop;
};

// A negative sizeDelta shrinks a stretched element: 1080 - 100 = 980 wide about x = 540 gives 50
// to 1030. In the right column the height is 2340 - 400 = 1940 about 1170 + 100 = 1270, hence 300
// to 2240.
const LayoutCase LAYOUT_CASES[] = {
    {"centred fixed", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0},
     {{440, 1120}, {640, 1220}}, {{1980, 1120}, {2180, 1220}}},
    {"top-right corner, pivot in the corner", {1, 1}, {1, 1}, {1, 1}, {300, 150}, {-20, -40},
     {{760, 2150}, {1060, 2300}}, {{3840, 2150}, {4140, 2300}}},
    {"bottom-left, pivot at the centre", {0, 0}, {0, 0}, {.5f, .5f}, {100, 100}, {100, 60},
     {{50, 10}, {150, 110}}, {{50, 10}, {150, 110}}},
    {"stretched with a 50 px margin", {0, 0}, {1, 1}, {.5f, .5f}, {-100, -100}, {0, 0},
     {{50, 50}, {1030, 2290}}, {{50, 50}, {4110, 2290}}},
    {"bottom bar stretched across", {0, 0}, {1, 0}, {.5f, 0}, {-100, 200}, {0, 30},
     {{50, 30}, {1030, 230}}, {{50, 30}, {4110, 230}}},
    {"right column stretched up and down", {1, 0}, {1, 1}, {1, .5f}, {250, -400}, {-10, 100},
     {{820, 300}, {1070, 2240}}, {{3900, 300}, {4150, 2240}}},
};

TEST(UiLayout, AnchorsAndPivotsGiveTheExpectedRectangles) {
  struct Screen {
    glm::ivec2 size;
    float scale;
    bool phone;
  };
  // The desktop scale is 1080 / 2340, about 0.4615, so 1920 screen pixels are 4160 reference
  // pixels across.
  for (const Screen& s : {Screen{{1080, 2340}, 1.0f, true}, Screen{{1920, 1080}, 1080.0f / 2340.0f, false}}) {
    UiEngine u(s.size);
    Entity* canvas = u.MakeCanvas();
    for (const LayoutCase& c : LAYOUT_CASES) {
      SCOPED_TRACE(std::string(c.name) + (s.phone ? " on the phone" : " on the desktop"));
      Entity* e = u.engine.CreateEntity(c.name, canvas);
      auto* rt = e->AddComponent<RectTransform>();
      rt->anchorMin = c.anchorMin;
      rt->anchorMax = c.anchorMax;
      rt->pivot = c.pivot;
      rt->sizeDelta = c.sizeDelta;
      rt->anchoredPosition = c.anchoredPosition;
      const UiRect ref = s.phone ? c.phone : c.desktop;
      // The table is in reference pixels and ScreenRect answers in screen pixels, so 1980 becomes
      // about 913.8 on the desktop. No frame runs before the query: the rectangle must follow from
      // the fields as they are now.
      ExpectRectNear(u.Rect(*e), {ref.min * s.scale, ref.max * s.scale});
    }
  }
}

TEST(UiLayout, CanvasScaleModes) {
  struct Case {
    CanvasScaleMode mode;
    float match;
    glm::ivec2 screen;
    float scale;
  };
  // The ratios of the screen's width and height to the 1080 x 2340 reference. Expand takes the
  // smaller one, so the whole reference fits. A match of 0 takes the width's, 1 the height's, and
  // 0.5 their geometric mean, about 0.906, not the plain average of 1.12.
  const float wide = 1920.0f / 1080.0f, tall = 1080.0f / 2340.0f;
  const Case cases[] = {
      {CanvasScaleMode::Expand, 0, {1080, 2340}, 1},
      {CanvasScaleMode::Expand, 0, {540, 1170}, 0.5f},
      {CanvasScaleMode::Expand, 0, {1920, 1080}, tall},
      {CanvasScaleMode::MatchWidthOrHeight, 0, {1920, 1080}, wide},
      {CanvasScaleMode::MatchWidthOrHeight, 1, {1920, 1080}, tall},
      {CanvasScaleMode::MatchWidthOrHeight, 0.5f, {1920, 1080}, std::sqrt(wide * tall)},
      {CanvasScaleMode::ConstantPixelSize, 0, {1920, 1080}, 1},
  };
  for (const Case& c : cases) {
    // The canvas has no entity or engine here, so ScaleFor may depend only on its own fields and
    // the screen size passed in.
    Canvas canvas;
    canvas.scaleMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-5f) << int(c.mode) << " match " << c.match;
  }
}

TEST(UiLayout, ChildrenFollowTheirParentsRectangleAndScale) {
  UiEngine u;
  Entity* canvas = u.MakeCanvas();
  Entity* panel = u.MakeRect(canvas, {.5f, .5f}, {400, 200});  // (340, 1070)-(740, 1270)
  panel->GetTransform().SetLocalScale(glm::vec3(0.5f));
  // An entity without a RectTransform passes its parent's rectangle and scale on to its children.
  Entity* plain = u.engine.CreateEntity("no rect transform", panel);
  Entity* corner = u.engine.CreateEntity("corner", plain);
  corner->AddComponent<RectTransform>()->SetFixed({1, 1}, {100, 50}, {0, 0}, {1, 1});

  // Half size about the centre (540, 1170).
  ExpectRectNear(u.Rect(*panel), {{440, 1120}, {640, 1220}});
  ExpectRectNear(u.Rect(*plain), u.Rect(*panel));
  // The panel's scale halves the 100 x 50 corner to 50 x 25, still fixed to the panel's scaled
  // top-right corner at (640, 1220).
  ExpectRectNear(u.Rect(*corner), {{590, 1195}, {640, 1220}});

  Entity* off = u.engine.CreateEntity("elsewhere");
  UiRect r;
  EXPECT_FALSE(u.ui->ScreenRect(*off, &r)) << "an entity on no canvas has no rectangle";
  panel->SetActive(false);
  EXPECT_FALSE(u.ui->ScreenRect(*corner, &r)) << "an inactive subtree has no rectangle";
}

TEST(UiLayout, WorldCanvasIsProjectedAtItsEntity) {
  UiEngine u;
  float depth = 5;
  // An orthographic view straight down -z: one metre is a hundred pixels.
  u.ui->SetWorldView([&](glm::vec3 p) { return glm::vec3(540 + 100 * p.x, 1170 + 100 * p.y, depth); },
                     [] { return glm::vec3(0, 1, 0); });
  Entity* e = u.engine.CreateEntity("stamina canvas");
  e->GetTransform().SetPosition({1, 2, 0});
  auto* c = e->AddComponent<Canvas>();
  c->renderMode = CanvasRenderMode::WorldSpace;
  // 0.01 metres per unit at 100 pixels per metre makes one canvas unit one pixel. The entity at
  // (1, 2) projects to (640, 1370), so the 200 x 50 canvas spans (540, 1345)-(740, 1395).
  c->metresPerUnit = 0.01f;
  e->AddComponent<RectTransform>()->sizeDelta = {200, 50};
  Entity* bar = u.engine.CreateEntity("bar", e);
  bar->AddComponent<RectTransform>()->SetFixed({0, .5f}, {100, 50}, {0, 0}, {0, .5f});

  ExpectRectNear(u.Rect(*e), {{540, 1345}, {740, 1395}});
  ExpectRectNear(u.Rect(*bar), {{540, 1345}, {640, 1395}});

  // A screen canvas, even one with a lower sort order, covers the scene's canvases.
  Entity* hud = u.MakeCanvas(-10);
  ButtonCounts onHud, inWorld;
  onHud.Attach(u.MakeButton(hud, {.5f, .5f}, {1080, 2340}));
  Entity* worldButton = u.MakeRect(bar, {.5f, .5f}, {100, 50});
  worldButton->AddComponent<Image>();
  inWorld.Attach(worldButton->AddComponent<Button>());
  // The centre of the world button, which the HUD button covers too.
  u.Click({590, 1370});
  EXPECT_EQ(onHud.clicks, 1);
  EXPECT_EQ(inWorld.clicks, 0);

  // The view function captured depth by reference, so this change alone puts the canvas behind the
  // camera for the next query.
  depth = -1;
  UiRect r;
  EXPECT_FALSE(u.ui->ScreenRect(*bar, &r)) << "behind the camera the canvas is hidden";
}

}  // namespace
}  // namespace fb::test
