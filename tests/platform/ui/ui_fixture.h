#pragma once
// A headless engine with the UI module on a chosen screen, and helpers to build canvases and
// to press the primary pointer.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"

namespace fb::test {

struct UiEngine {
  explicit UiEngine(glm::ivec2 screen = {1080, 2340}) {
    engine.screenSize = screen;
    ui = UiModule::Install(engine);
  }

  Entity* MakeCanvas(int sortOrder = 0) {
    Entity* e = engine.CreateEntity("canvas");
    e->AddComponent<Canvas>()->sortOrder = sortOrder;
    return e;
  }
  // A fixed-size element centred on `anchor` of its parent.
  Entity* MakeRect(Entity* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    Entity* e = engine.CreateEntity("rect", parent);
    e->AddComponent<RectTransform>()->SetFixed(anchor, size, pos);
    return e;
  }
  Button* MakeButton(Entity* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    Entity* e = MakeRect(parent, anchor, size, pos);
    e->AddComponent<Image>();
    return e->AddComponent<Button>();
  }
  UiRect Rect(const Entity& e) const {
    UiRect r;
    EXPECT_TRUE(ui->ScreenRect(e, &r)) << e.Name() << " has no screen rectangle";
    return r;
  }

  void Frame() { engine.Tick(1.0f / 50); }
  void Down(glm::vec2 p) { engine.GetInput().QueuePointerDown(p); }
  void Move(glm::vec2 p) { engine.GetInput().QueuePointerMove(p); }
  void Up(glm::vec2 p) { engine.GetInput().QueuePointerUp(p); }
  // A press and a release, each in a frame of its own.
  void Click(glm::vec2 down, glm::vec2 up) {
    Down(down);
    Frame();
    Up(up);
    Frame();
  }
  void Click(glm::vec2 p) { Click(p, p); }

  Engine engine;
  UiModule* ui;
};

// Counts a button's events.
struct ButtonCounts {
  int clicks = 0, downs = 0, ups = 0;
  void Attach(Button* b) {
    b->onClick.AddListener([this] { ++clicks; });
    b->onPointerDown.AddListener([this] { ++downs; });
    b->onPointerUp.AddListener([this] { ++ups; });
  }
};

inline void ExpectRectNear(const UiRect& got, const UiRect& want, float tol = 0.01f) {
  EXPECT_NEAR(got.min.x, want.min.x, tol);
  EXPECT_NEAR(got.min.y, want.min.y, tol);
  EXPECT_NEAR(got.max.x, want.max.x, tol);
  EXPECT_NEAR(got.max.y, want.max.y, tol);
}

}  // namespace fb::test
