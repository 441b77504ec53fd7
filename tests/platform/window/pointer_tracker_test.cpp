// The window's primary pointer: coordinate conversion (HiDPI, touch) and one owner per press.
#include <gtest/gtest.h>

#include "platform/window/pointer_tracker.h"

namespace fb {
namespace {

using T = InputEvent::Type;

// Each row gives both sizes, since a mouse position comes in window points and is scaled by
// drawable over window, while a touch comes as a fraction of the window. Both have y flipped. In
// the third row the scale is 600/400 = 1.5, so mouse (100, 100) becomes x 150 and y 450 - 150 =
// 300.
TEST(PointerTracker, ConvertsToDrawablePixelsFromTheBottomLeft) {
  struct Case {
    glm::ivec2 window, drawable;
    int mx, my;
    glm::vec2 mouse;
    float tx, ty;
    glm::vec2 touch;
  } cases[] = {
      {{540, 1170}, {540, 1170}, 0, 0, {0, 1170}, 0.5f, 0.5f, {270, 585}},
      {{540, 1170}, {1080, 2340}, 270, 1170, {540, 0}, 0.25f, 0.0f, {270, 2340}},
      {{400, 300}, {600, 450}, 100, 100, {150, 300}, 1.0f, 1.0f, {600, 0}},
  };
  for (const Case& k : cases) {
    PointerTracker p;
    p.SetSizes(k.window, k.drawable);
    EXPECT_EQ(p.MouseToPixels(k.mx, k.my), k.mouse);
    EXPECT_EQ(p.TouchToPixels(k.tx, k.ty), k.touch);
  }
}

TEST(PointerTracker, OnePointerOwnsAPress) {
  PointerTracker p;
  p.SetSizes({100, 100}, {100, 100});
  // Mouse copies of touches and other buttons never press.
  EXPECT_FALSE(p.MouseDown(10, 10, true, true));
  EXPECT_FALSE(p.MouseDown(10, 10, false, false));
  EXPECT_FALSE(p.MouseMove(10, 10, true));

  // The finger's id, 7, is what later moves and releases are matched against.
  auto down = p.FingerDown(7, 0.5f, 0.5f);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, T::Down);
  EXPECT_FALSE(p.FingerDown(8, 0.1f, 0.1f)) << "a second finger is ignored";
  EXPECT_FALSE(p.FingerMove(8, 0.1f, 0.1f));
  EXPECT_FALSE(p.MouseDown(1, 1, true, false)) << "the mouse cannot take over a held finger";
  EXPECT_FALSE(p.MouseMove(1, 1, false));
  auto move = p.FingerMove(7, 0.75f, 0.5f);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->position, glm::vec2(75, 50));
  // Finger 8 was refused, so its release must not end finger 7's press.
  EXPECT_FALSE(p.FingerUp(8, 0, 0));
  auto up = p.FingerUp(7, 0.75f, 0.5f);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->type, T::Up);

  // Works only because finger 7's release above has freed the pointer.
  ASSERT_TRUE(p.MouseDown(20, 30, true, false));
  EXPECT_FALSE(p.FingerDown(1, 0.5f, 0.5f)) << "nor a finger a held mouse button";
  EXPECT_FALSE(p.MouseUp(20, 30, false, false)) << "releasing another button does not release";
  auto cancel = p.Cancel();
  ASSERT_TRUE(cancel) << "losing focus releases the held pointer where it was";
  EXPECT_EQ(cancel->type, T::Up);
  // Cancel takes no position, so this is the press at (20, 30) with y flipped: 100 - 30 = 70.
  EXPECT_EQ(cancel->position, glm::vec2(20, 70));
  // One press yields one Up: neither a second Cancel nor the late button release gives another.
  EXPECT_FALSE(p.Cancel());
  EXPECT_FALSE(p.MouseUp(20, 30, true, false)) << "already released";
}

}  // namespace
}  // namespace fb
