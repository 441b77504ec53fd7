// Renders small known scenes into an offscreen GL surface and checks where colours land.
#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "render_fixture.h"

namespace fb::test {
namespace {

// Scenes of a few coloured shapes are drawn into an offscreen GL surface, and single pixels and
// the frame's counts are compared with values worked out by hand. A drawing test calls NeedGl,
// builds its camera and objects, then calls Frame, which ticks the engine and fills the pixels
// that At reads, so a later change shows only after another Frame. WorldToScreenPoint and At both
// count from the bottom left, so a world point leads straight to its pixel. The render scale tests
// draw nothing: PacedFrames reports invented frame times and the tests watch which scale and
// smoothing the RenderModule picks. The last test ticks an engine that has no surface.
constexpr Color RED(1, 0, 0), BLUE(0, 0, 1), GREEN(0, 1, 0), YELLOW(1, 1, 0);

TEST_F(RenderTest, PlusXAppearsOnTheRightOfTheScreen) {
  NeedGl();
  Camera* cam = AddCamera({0, 5, -10}, {0, 0, 0});
  AddBox({3, 0, 0}, Material::Unlit(RED));
  AddBox({-3, 0, 0}, Material::Unlit(BLUE));
  Frame();
  glm::vec3 right = cam->WorldToScreenPoint({3, 0, 0});
  glm::vec3 left = cam->WorldToScreenPoint({-3, 0, 0});
  EXPECT_GT(right.x, W / 2.0f);
  EXPECT_LT(left.x, W / 2.0f);
  EXPECT_TRUE(Near(At(right), 255, 0, 0)) << At(right);
  EXPECT_TRUE(Near(At(left), 0, 0, 255)) << At(left);
  // The boxes are one unit wide, so they cover x from 2.5 to 3.5 and from -3.5 to -2.5, and the
  // centre pixel shows the black background.
  EXPECT_TRUE(Near(At(W / 2, H / 2), 0, 0, 0)) << "nothing sits at the origin";
  // Two boxes of one state are two instances of one call, each in its own colour.
  EXPECT_EQ(render->Stats().drawCalls, 1);
  EXPECT_EQ(render->Stats().instances, 2);
  // A box has six faces of two triangles, so two instances make 2 * 12 = 24.
  EXPECT_EQ(render->Stats().triangles, 24);
}

TEST_F(RenderTest, SharedMaterialChangesEveryUserButNotAnInstance) {
  NeedGl();
  Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0});
  auto shared = Material::Unlit(RED);
  MeshRenderer* a = AddBox({-2, 0, 0}, shared);
  AddBox({2, 0, 0}, shared);
  // The clone has to be taken before the shared colour changes below: it copies red, and the later
  // yellow must not reach it.
  auto own = a->InstanceMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->InstanceMaterial(), own) << "cloned once, then reused";
  shared->color = YELLOW;
  Frame();
  EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({-2, 0, 0})), 255, 0, 0)) << "the instance keeps the colour it was cloned with";
  EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({2, 0, 0})), 255, 255, 0));
  own->color = GREEN;
  Frame();
  EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({-2, 0, 0})), 0, 255, 0));
  EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({2, 0, 0})), 255, 255, 0));
}

TEST_F(RenderTest, DepthOnlyCameraDrawsItsLayerOnTopInItsViewport) {
  NeedGl();
  constexpr int FIGURE_LAYER = 5;
  Camera* main = AddCamera({0, 0, -10}, {0, 0, 0});
  // Layer 5 is bit 5 of the mask, value 32. Clearing it leaves the main camera all the other
  // layers, and the inset gets just this one.
  main->cullingMask &= ~(1u << FIGURE_LAYER);
  AddBox({0, 0, 0}, Material::Unlit(RED), glm::vec3(40, 40, 1));  // fills the main view
  // The figure stands far off in front of the main camera's wall, where only the inset sees it.
  AddBox({100, 0, -20}, Material::Unlit(GREEN), glm::vec3(1), FIGURE_LAYER);
  Camera* inset = AddCamera({100, 0, -25}, {100, 0, -20}, "Inset", false);
  inset->clearFlags = CameraClear::DepthOnly;
  inset->cullingMask = 1u << FIGURE_LAYER;
  // Depth orders the cameras. The inset has to come after the main camera, or the red wall would
  // be painted over its picture.
  inset->depth = 1;
  // The rectangle is in fractions of the screen from the bottom left: here 80 by 120 pixels. The
  // figure sits in the middle of the inset's view, so it lands at (40, 60), which is W / 4 and H /
  // 4.
  inset->viewportRect = {0, 0, 0.5f, 0.5f};
  Frame();
  glm::vec3 figure = inset->WorldToScreenPoint({100, 0, -20});
  EXPECT_NEAR(figure.x, W / 4.0f, 1);
  EXPECT_NEAR(figure.y, H / 4.0f, 1);
  EXPECT_TRUE(Near(At(figure), 0, 255, 0)) << At(figure);
  // Pixel (2, 2) is inside the inset's rectangle but beside the figure. Had the inset cleared
  // colour as well, its black background would show here in place of the wall.
  EXPECT_TRUE(Near(At(2, 2), 255, 0, 0)) << "the inset cleared depth only: " << At(2, 2);
  EXPECT_TRUE(Near(At(W * 3 / 4, H * 3 / 4), 255, 0, 0));
  EXPECT_EQ(render->Stats().cameras, 2);
}

TEST_F(RenderTest, BlendedObjectsDrawBackToFront) {
  NeedGl();
  AddCamera({0, 0, -10}, {0, 0, 0});
  // Added nearest first: drawing in that order would put blue over red.
  AddBox({0, 0, -2}, Material::Unlit(Color(1, 0, 0, 0.5f), BlendMode::Alpha), glm::vec3(2, 2, 0.1f));
  AddBox({0, 0, 2}, Material::Unlit(Color(0, 0, 1, 0.5f), BlendMode::Alpha), glm::vec3(2, 2, 0.1f));
  Frame();
  // The far blue box over black gives blue 128. The near red one then adds red 128 and halves the
  // blue to 64. The opposite order would give (64, 0, 128), well outside the tolerance of 8.
  Rgba c = At(W / 2, H / 2);
  EXPECT_TRUE(Near(c, 128, 0, 64, 8)) << "red over blue expected, got " << c;
}

TEST_F(RenderTest, DirectionalLightLightsTheFacesItShinesOn) {
  NeedGl();
  struct Case {
    glm::vec3 lightTravels;
    bool frontLit;
  };
  for (const Case& k : {Case{{0, 0, 1}, true}, Case{{0, 0, -1}, false}}) {
    SCOPED_TRACE(k.frontLit ? "light from behind the camera" : "light from behind the box");
    // SetUp is run again to give each case a fresh engine and a new render pointer, so the second
    // case does not inherit the first one's box, camera and light. The GL surface from NeedGl is
    // kept.
    SetUp();
    AddCamera({0, 0, -10}, {0, 0, 0});
    // The vector is the way the light travels, not where it comes from: +z runs from the camera at
    // z = -10 towards the box and strikes the face the camera sees.
    render->SetLight(k.lightTravels, Color::White(), 1.0f);
    // With the light behind the box, ambient is all that reaches the visible face: 0.2 * 255 = 51.
    render->SetAmbient(Color(0.2f, 0.2f, 0.2f));
    AddBox({0, 0, 0}, Material::Create(Color::White()), glm::vec3(3));
    Frame();
    Rgba c = At(W / 2, H / 2);
    if (k.frontLit)
      EXPECT_GT(c.r, 230) << c;
    else
      EXPECT_TRUE(Near(c, 51, 51, 51, 6)) << "ambient only: " << c;
  }
}

TEST_F(RenderTest, SpriteFacesTheCameraWithUOnTheRight) {
  NeedGl();
  AddCamera({0, 0, -5}, {0, 0, 0});
  // Left half red and opaque, right half transparent.
  std::vector<uint8_t> px(8 * 8 * 4, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) {
      // Four bytes per pixel, row after row. Only red and alpha are written; the zeros left in the
      // right half make it fully transparent.
      uint8_t* p = &px[(y * 8 + x) * 4];
      p[0] = 255, p[3] = 255;
    }
  Entity* e = engine->CreateEntity("Sprite");
  auto* sr = e->AddComponent<SpriteRenderer>(Sprite::WithSize(Texture::FromRgba(8, 8, px), {2, 2}));
  Frame();
  EXPECT_TRUE(Near(At(W / 2 - 20, H / 2), 255, 0, 0)) << At(W / 2 - 20, H / 2);
  EXPECT_TRUE(Near(At(W / 2 + 20, H / 2), 0, 0, 0)) << At(W / 2 + 20, H / 2);
  sr->color = Color(0, 1, 0, 1);
  Frame();
  EXPECT_TRUE(Near(At(W / 2 - 20, H / 2), 0, 0, 0)) << "red times a green tint is black";
  sr->ClearSprite();
  // The tint goes back to white so that a sprite still being drawn would show up red. Under the
  // green tint it would be black either way.
  sr->color = Color::White();
  Frame();
  EXPECT_TRUE(Near(At(W / 2 - 20, H / 2), 0, 0, 0)) << "a cleared sprite draws nothing";
  EXPECT_EQ(render->Stats().drawCalls, 0);
}

TEST_F(RenderTest, SkyGradientRunsFromTopToBottom) {
  NeedGl();
  Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0});
  cam->clearFlags = CameraClear::Sky;
  render->SetSky(Material::MakeSkyGradient(RED, GREEN, BLUE));
  Frame();
  EXPECT_TRUE(Near(At(W / 2, H - 1), 255, 0, 0, 6)) << At(W / 2, H - 1);
  EXPECT_TRUE(Near(At(W / 2, H / 2), 0, 255, 0, 6)) << At(W / 2, H / 2);
  EXPECT_TRUE(Near(At(W / 2, 0), 0, 0, 255, 6)) << At(W / 2, 0);
  // Row 180 of 240 is midway between the green horizon at 120 and the red top edge, so both
  // colours stand at about half, 128.
  Rgba quarter = At(W / 2, H * 3 / 4);
  EXPECT_TRUE(Near(quarter, 128, 128, 0, 8)) << "halfway from the horizon to the top: " << quarter;
}

TEST_F(RenderTest, ChangedMeshIsUploadedAgain) {
  NeedGl();
  Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0});
  // The box's data goes into a mesh of its own, so that the SetData below changes this mesh and
  // not the primitive.
  auto mesh = Mesh::Create(Mesh::Primitive(PrimitiveType::Box)->Data());
  Entity* e = engine->CreateEntity("Piece");
  e->AddComponent<MeshRenderer>(mesh, Material::Unlit(RED));
  Frame();
  EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({0, 0, 0})), 255, 0, 0));
  MeshData moved = mesh->Data();
  for (auto& p : moved.positions) p.x += 3;
  // Neither the entity nor its renderer is touched, so the second frame can be right only if the
  // renderer notices by itself that the mesh has new data.
  mesh->SetData(std::move(moved));
  Frame();
  EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({0, 0, 0})), 0, 0, 0)) << "the old shape is gone";
  EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({3, 0, 0})), 255, 0, 0));
}

TEST_F(RenderTest, DisabledRendererAndCulledLayerDrawNothing) {
  NeedGl();
  Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0});
  MeshRenderer* a = AddBox({-2, 0, 0}, Material::Unlit(RED));
  AddBox({2, 0, 0}, Material::Unlit(RED), glm::vec3(1), 3);
  // Two different ways of not being drawn are tested at once: this mask drops the box on layer 3,
  // and the other box has its renderer disabled.
  cam->cullingMask = ~(1u << 3);
  a->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({-2, 0, 0})), 0, 0, 0));
  EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({2, 0, 0})), 0, 0, 0));
  EXPECT_EQ(render->Stats().drawCalls, 0);
  a->SetEnabled(true);
  Frame();
  EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({-2, 0, 0})), 255, 0, 0));
}

TEST_F(RenderTest, BlendedNeighboursShareACallButNeverJumpTheQueue) {
  // Back to front: a far red box, a green ball between, a near blue box. The two boxes match
  // but may not be drawn together, or the blue one would go under the ball; two more boxes
  // added behind the red one join its call.
  NeedGl();
  Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0});
  auto box = [&](glm::vec3 at, Color c) { return AddBox(at, Material::Unlit(c, BlendMode::Alpha), glm::vec3(2, 2, 0.1f)); };
  box({0, 0, 2}, Color(1, 0, 0, 0.5f));
  Entity* ball = engine->CreateEntity("Ball");
  ball->GetTransform().SetPosition({0, 0, 0});
  ball->GetTransform().SetLocalScale(glm::vec3(2, 2, 0.1f));
  ball->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Sphere), Material::Unlit(Color(0, 1, 0, 0.5f), BlendMode::Alpha));
  // Seen from z = -10 the depths are 12 for the red box, 10 for the ball and 8 for this one, so
  // the ball comes between the two boxes that could share a call.
  box({0, 0, -2}, Color(0, 0, 1, 0.5f));
  Frame();
  const Rgba c = At(cam->WorldToScreenPoint({0, 0, 0}));
  // ((red / 2 + ...) then green over it, then blue over all: blue strongest, red weakest.
  EXPECT_TRUE(Near(c, 32, 64, 128, 8)) << "blue over green over red expected, got " << c;
  EXPECT_EQ(render->Stats().drawCalls, 3);
  // These two lie at depths 16 and 15, behind the red box at 12. The order becomes yellow, yellow,
  // red, ball, blue: the first three are neighbours and share a call, which keeps three calls for
  // five instances. Their different colour does not split the call, as colour is held per
  // instance.
  box({3, 0, 6}, Color(1, 1, 0, 0.5f));
  box({3, 0, 5}, Color(1, 1, 0, 0.5f));
  Frame();
  EXPECT_EQ(render->Stats().drawCalls, 3);
  EXPECT_EQ(render->Stats().instances, 5);
}

TEST_F(RenderTest, WhatLiesOutsideTheViewIsNotDrawnAndWhatReachesIntoItIs) {
  NeedGl();
  Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0});
  struct Case {
    const char* name;
    glm::vec3 at, scale;
    bool drawn;
    // The plank is 30 long around z = -12, so it runs from -27 to 3, and its top is at -2 + 0.25 =
    // -1.75. The wide box is 58 across around x = 30, so its left end is at x = 1 and x = 2 is on
    // it. Testing centres alone would drop both. The mirrored box has a negative scale, which
    // reverses the winding of its triangles.
    glm::vec3 seenAt;  // a point of its surface facing the camera, when drawn
  } cases[] = {
      {"in the middle", {0, 0, 0}, glm::vec3(1), true, {0, 0, -0.5f}},
      {"far to the side", {40, 0, 0}, glm::vec3(1), false, {}},
      {"behind the camera", {0, 0, -20}, glm::vec3(1), false, {}},
      {"beyond the far plane", {0, 0, 2000}, glm::vec3(1), false, {}},
      {"a plank centred behind the camera, reaching past it", {0, -2, -12}, {4, 0.5f, 30}, true, {0, -1.75f, 0}},
      {"centred off to the side, wide enough to show", {30, 0, 0}, {58, 1, 1}, true, {2, 0, -0.5f}},
      {"mirrored in the middle", {0, 0, 0}, {-1, 1, 1}, true, {0, 0, -0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer* r = AddBox(c.at, Material::Unlit(RED), c.scale);
    Frame();
    EXPECT_EQ(render->Stats().instances, c.drawn ? 1 : 0);
    if (c.drawn) {
      EXPECT_TRUE(Near(At(cam->WorldToScreenPoint(c.seenAt)), 255, 0, 0)) << At(cam->WorldToScreenPoint(c.seenAt));
    }
    // The box goes before the next case, since the instance count checked above must be that of a
    // single box.
    engine->Destroy(&r->GetEntity());
  }
}

TEST_F(RenderTest, ARoundShapeSmallOnScreenIsDrawnWithFewerTriangles) {
  // A ball and a thin rod near the camera, then far away, then the far ball drawn large: the
  // coarse twin stands in only while the shape covers a few pixels across.
  NeedGl();
  AddCamera({0, 0, -10}, {0, 0, 0});
  // The counts are read from the meshes themselves, so the cases hold however finely the sphere is
  // divided.
  const int fine = static_cast<int>(Mesh::Primitive(PrimitiveType::Sphere)->Data().TriangleCount());
  const int coarse = static_cast<int>(Mesh::Primitive(PrimitiveType::Sphere)->LowDetail()->Data().TriangleCount());
  // With equal counts the cases below would pass whichever mesh was drawn, so the test stops here.
  ASSERT_LT(coarse, fine);
  struct Case {
    const char* name;
    // What counts is size over distance from the camera at z = -10. The near ball has 1 / 4, the
    // far one 1 / 160, and the large far one 40 / 160, which is 1 / 4 again and so gets the fine
    // mesh. The rod is 3 long but only 0.05 / 4 = 1 / 80 across, and the narrow side decides.
    glm::vec3 at, scale;
    int triangles;
  } cases[] = {
      {"near", {0, 0, -6}, glm::vec3(1), fine},
      {"far", {0, 0, 150}, glm::vec3(1), coarse},
      {"far but large", {0, 0, 150}, glm::vec3(40), fine},
      {"near but thin across", {0, 0, -6}, {0.05f, 3, 0.05f}, coarse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity* e = engine->CreateEntity("Ball");
    e->GetTransform().SetPosition(c.at);
    e->GetTransform().SetLocalScale(c.scale);
    e->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Sphere), Material::Unlit(RED));
    Frame();
    EXPECT_EQ(render->Stats().triangles, c.triangles);
    engine->Destroy(e);
  }
}

TEST_F(RenderTest, AtAScaleBelowOneThePictureStaysInPlace) {
  NeedGl();
  Camera* cam = AddCamera({0, 5, -10}, {0, 0, 0});
  AddBox({3, 0, 0}, Material::Unlit(RED));
  AddBox({-3, 0, 0}, Material::Unlit(BLUE));
  // Smoothed, the filter stretches the smaller picture as it goes.
  for (const auto& [scale, smooth] : {std::pair{0.5f, false}, {0.75f, false}, {1.0f, false}, {0.5f, true}, {1.0f, true}}) {
    SCOPED_TRACE(testing::Message() << scale << (smooth ? " smoothed" : ""));
    // At 0.5 the scene is drawn at 80 by 120 and stretched to 160 by 240. WorldToScreenPoint still
    // answers in full screen pixels, so the same places are read at every scale.
    render->SetRenderScale(scale);
    render->SetAntiAliasing(smooth);
    Frame();
    EXPECT_FLOAT_EQ(render->Stats().renderScale, scale);
    // Smoothing may be done with several samples per pixel or with a filter afterwards; either one
    // counts as on, and both must be off when it was not asked for.
    EXPECT_EQ(render->Stats().filtered || render->Stats().samples > 0, smooth);
    EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({3, 0, 0})), 255, 0, 0)) << At(cam->WorldToScreenPoint({3, 0, 0}));
    EXPECT_TRUE(Near(At(cam->WorldToScreenPoint({-3, 0, 0})), 0, 0, 255));
    EXPECT_TRUE(Near(At(W / 2, H / 2), 0, 0, 0));
    EXPECT_TRUE(Near(At(2, H - 3), 0, 0, 0)) << "the whole screen is covered";
  }
}

TEST_F(RenderTest, ACameraAtFullResolutionIsDrawnSharpOverAScaledPicture) {
  // An inset camera over the main one: at half scale its picture is the same, pixel for pixel,
  // as at full scale, while the main camera's is stretched from half as many.
  NeedGl();
  AddCamera({0, 5, -10}, {0, 0, 0});
  Camera* inset = AddCamera({0, 0, -6}, {0, 0, 0}, "Inset", false);
  inset->depth = 5;
  inset->viewportRect = {0.5f, 0.5f, 0.5f, 0.5f};
  inset->fullResolution = true;
  inset->backgroundColor = Color(0, 0.5f, 0);
  auto box = AddBox({0, 0, 0}, Material::Unlit(RED));
  // A turned box has slanted edges, which a picture stretched from half size could not reproduce
  // exactly.
  box->GetEntity().GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
  std::vector<uint8_t> pictures[2];
  const float scales[] = {1.0f, 0.5f};
  for (int i = 0; i < 2; ++i) {
    render->SetRenderScale(scales[i]);
    Frame();
    EXPECT_FLOAT_EQ(render->Stats().renderScale, scales[i]);
    // Frame overwrites pixels each time, so the first picture has to be copied before the second
    // is drawn.
    pictures[i] = pixels;
  }
  int differ = 0;
  // The loops start one pixel inside the upper right quarter, leaving out the seam where the
  // scaled main picture meets the inset.
  for (int y = H / 2 + 1; y < H; ++y)
    for (int x = W / 2 + 1; x < W; ++x) {
      // The rows are stored from the top down, so y is turned over as in At. Red and green are
      // enough to compare, because the inset shows just a red box on a green background.
      const size_t k = (static_cast<size_t>(H - 1 - y) * W + x) * 4;
      differ += pictures[0][k] != pictures[1][k] || pictures[0][k + 1] != pictures[1][k + 1];
    }
  EXPECT_EQ(differ, 0) << "pixels of the inset that the render scale changed";
}

// Frames at 120 per second (8.3 ms each) from a model of their cost: `fixed` ms whatever the
// scale plus `perPixel` ms at full size, shrinking with the pixels drawn.
struct PacedFrames {
  Engine engine;
  // Members are initialised in the order they are declared, so engine has to stand above this
  // line.
  RenderModule& render = RenderModule::Install(engine);
  PacedFrames() { engine.targetFrameRate = 120; }
  void Run(int n, float fixed, float perPixel = 0) {
    for (int i = 0; i < n; ++i) {
      // The scale is read anew for every frame, which closes the loop: a scale the module lowers
      // makes the next reported time shorter. It is squared because both width and height shrink.
      const float s = render.RenderScale();
      render.ReportFrameTime((fixed + perPixel * s * s) / 1000.0f);
    }
  }
};

TEST(RenderScaleTest, StepsDownOnlyWhereALowerScaleIsMeasuredToPay) {
  struct Case {
    const char* name;
    glm::ivec2 screen;
    float fixed, perPixel;
    // The budget is 8.3 ms. A cost of 14 ms is 8.96 at scale 0.8 but 7.9 at 0.75, so it settles
    // there or just below; 30 ms comes to 7.5 at one half. A fixed 12 ms never fits, and no lower
    // scale helps. With 20 and -8 a frame takes 12 ms at full size but 18 at one half, so going
    // down makes things worse.
    float lowest, highest;  // where the scale settles
  } cases[] = {
      {"the pixels cost: down until the frames fit", {540, 1170}, 0, 14, 0.7f, 0.75f},
      {"many pixels: down to half", {540, 1170}, 0, 30, RenderModule::MIN_RENDER_SCALE, RenderModule::MIN_RENDER_SCALE},
      {"a big window goes below half", {3840, 2160}, 0, 60, RenderModule::MIN_AUTOMATIC_SCALE, 0.36f},
      {"stretching costs what the pixels save: full size", {1920, 1080}, 12, 0, 1, 1},
      {"a lower scale is slower: full size", {3840, 2160}, 20, -8, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PacedFrames f;
    f.engine.screenSize = c.screen;
    f.Run(600, c.fixed, c.perPixel);
    EXPECT_GE(f.render.RenderScale(), c.lowest);
    EXPECT_LE(f.render.RenderScale(), c.highest);
    // At 3 ms whatever the scale there is ample room, so each case must climb back to exactly 1.
    f.Run(3000, 3);
    EXPECT_EQ(f.render.RenderScale(), 1.0f) << "quick frames bring it back";
  }
}

TEST(RenderScaleTest, OneSlowFrameOrStallsMoveNothingAndAFixedScaleStays) {
  PacedFrames f;
  f.engine.screenSize = {540, 1170};
  f.Run(40, 5);
  f.render.ReportFrameTime(0.2f);
  f.Run(40, 5);
  EXPECT_EQ(f.render.RenderScale(), 1.0f) << "a single slow frame";
  f.Run(600, 0, 30);
  EXPECT_EQ(f.render.RenderScale(), RenderModule::MIN_RENDER_SCALE);
  // Quick frames with a stall in every eight: the median fits, the 95th percentile does not.
  for (int i = 0; i < 3000; ++i) f.render.ReportFrameTime(i % 8 ? 0.003f : 0.05f);
  EXPECT_EQ(f.render.RenderScale(), RenderModule::MIN_RENDER_SCALE) << "not raised into stalls";
  // A scale set by hand ends the automatic choice: 400 frames of 20 ms, far over the budget, must
  // leave it alone.
  f.render.SetRenderScale(0.75f);
  f.Run(400, 20);
  EXPECT_EQ(f.render.RenderScale(), 0.75f);
  f.render.SetRenderScale(0.2f);
  EXPECT_EQ(f.render.RenderScale(), RenderModule::MIN_RENDER_SCALE) << "clamped";
  // Zero is not clamped like the 0.2 above; it hands the choice back to the module.
  f.render.SetRenderScale(0);
  EXPECT_EQ(f.render.RenderScale(), 1.0f) << "automatic again, starting at full size";
}

TEST(RenderScaleTest, SmoothingGoesFirstWhenFramesRunLongAndComesBackLast) {
  PacedFrames f;
  RenderModule& render = f.render;
  // AntiAliasing is what was asked for, Smoothing is what is in use at the moment. They differ
  // while slow frames have switched the smoothing off.
  render.SetAntiAliasing(true);
  // Twenty slow frames are enough to lose the smoothing but too few to move the scale, which shows
  // the order of the two steps.
  f.Run(20, 0, 30);
  EXPECT_FALSE(render.Smoothing()) << "slow frames give up the smoothing";
  EXPECT_EQ(render.RenderScale(), 1.0f) << "before the scale";
  f.Run(600, 0, 30);
  EXPECT_EQ(render.RenderScale(), RenderModule::MIN_RENDER_SCALE);
  // After 300 quick frames the smoothing must still be waiting for the scale; the 2000 that follow
  // are enough for both to return.
  f.Run(300, 3);
  EXPECT_FALSE(render.Smoothing()) << "the scale comes back first";
  f.Run(2000, 3);
  EXPECT_EQ(render.RenderScale(), 1.0f);
  EXPECT_TRUE(render.Smoothing());
  EXPECT_TRUE(render.AntiAliasing()) << "the player's choice is never changed";
}

// A white box turned across a black view: with smooth edges its outline passes through greys,
// without them every pixel is black or white.
TEST_F(RenderTest, SmoothEdgesBlendTheOutlineAndCostNothingWhenOff) {
  NeedGl();
  AddCamera({0, 0, -5}, {0, 0, 0});
  MeshRenderer* box = AddBox({0, 0, 0}, Material::Unlit(Color::White()), glm::vec3(1.6f));
  box->GetTransform().SetRotation(EulerToQuat({0, 0, 23}));
  // Counts the pixels of the latest frame whose red lies strictly between 40 and 215. The margins
  // keep nearly black and nearly white pixels from passing as blended edges.
  auto greys = [&] {
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) n += At(x, y).r > 40 && At(x, y).r < 215;
    return n;
  };
  Frame();
  EXPECT_EQ(greys(), 0);
  EXPECT_EQ(render->Stats().samples, 0);
  EXPECT_FALSE(render->Stats().filtered);
  render->SetAntiAliasing(true);
  Frame();
  EXPECT_GT(greys(), 60) << "the box's four edges are blended";
  EXPECT_TRUE(render->Stats().samples > 1 || render->Stats().filtered);
}

TEST(RenderHeadless, EverythingRunsWithoutAContext) {
  Engine engine;
  RenderModule& rm = RenderModule::Install(engine);
  EXPECT_EQ(&RenderModule::Install(engine), &rm) << "installed once";
  Entity* cam = engine.CreateEntity("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  Entity* box = engine.CreateEntity("Box");
  box->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), Material::Create());
  engine.Tick(0.02f);
  EXPECT_FALSE(rm.DrewLastFrame());
  EXPECT_EQ(rm.Stats().drawCalls, 0);
  std::vector<uint8_t> px;
  // These stay unset because ReadPixels is expected to fail here, and nothing reads them
  // afterwards.
  int w, h;
  EXPECT_FALSE(rm.ReadPixels(&w, &h, &px));
}

}  // namespace
}  // namespace fb::test
