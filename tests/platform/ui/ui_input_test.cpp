// Hit-testing and the pointer: clicks, holds, stacking, inactive elements, sliders, toggles,
// and the raw pointer that the game still reads.
#include "platform/core/input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

namespace fb::test {
namespace {

// The button sits at (440, 1120)-(640, 1220) on the phone screen.
const glm::vec2 INSIDE{540, 1170}, INSIDE_EDGE{640, 1220}, OUTSIDE{540, 1300};

// A click needs the press and the release on the same button, while the up goes to the button that
// took the press, wherever the release lands. So a press inside with a release outside gives one
// down, one up and no click, and a press outside gives nothing at all.
TEST(UiPointer, ClickNeedsPressAndReleaseOnTheButton) {
  struct Case {
    const char* name;
    glm::vec2 down, up;
    bool sameFrame;
    int clicks, downs, ups;
  };
  // INSIDE_EDGE is the button's far corner: centre (540, 1170) plus half the size (100, 50) gives
  // (640, 1220). Its row holds the rectangle to including its maximum edges.
  const Case cases[] = {
      {"down and up inside", INSIDE, INSIDE, false, 1, 1, 1},
      {"tap within one frame", INSIDE, INSIDE, true, 1, 1, 1},
      {"on the edge", INSIDE_EDGE, INSIDE_EDGE, false, 1, 1, 1},
      {"down inside, up outside", INSIDE, OUTSIDE, false, 0, 1, 1},
      {"down outside, up inside", OUTSIDE, INSIDE, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiEngine u;
    ButtonCounts n;
    // The listeners keep the address of n, so n has to stay in place for as long as frames run on
    // this engine.
    n.Attach(u.MakeButton(u.MakeCanvas(), {.5f, .5f}, {200, 100}));
    u.Frame();
    // Both events are queued before a single tick here, so a tap shorter than a frame must still
    // give a down, an up and a click. Click() would put a frame between them.
    if (c.sameFrame) {
      u.Down(c.down);
      u.Up(c.up);
      u.Frame();
    } else {
      u.Click(c.down, c.up);
    }
    // An idle frame after the release shows up any event that is sent late or repeated.
    u.Frame();
    EXPECT_EQ(n.clicks, c.clicks);
    EXPECT_EQ(n.downs, c.downs);
    EXPECT_EQ(n.ups, c.ups);
  }
}

TEST(UiPointer, HoldSendsDownOnceAndUpOnRelease) {
  UiEngine u;
  ButtonCounts n;
  Button* b = u.MakeButton(u.MakeCanvas(), {.5f, .5f}, {200, 100});
  n.Attach(b);
  u.Down(INSIDE);
  u.Frame();
  // The moves run from x = 540 to 544, well within the button, so a held pointer that moves must
  // not send another down.
  for (int i = 0; i < 5; ++i) {
    u.Move(INSIDE + glm::vec2(i, 0));
    u.Frame();
  }
  EXPECT_EQ(n.downs, 1);
  EXPECT_EQ(n.ups, 0);
  EXPECT_TRUE(b->IsPressed());
  u.Up(INSIDE);
  u.Frame();
  EXPECT_EQ(n.ups, 1);
  EXPECT_EQ(n.clicks, 1);
  EXPECT_FALSE(b->IsPressed());
}

// The button goes away between two frames while it is held. The next frame has to send the up that
// pairs with the down, and the real release after it must add neither a second up nor a click.
TEST(UiPointer, HoldEndsWithUpWhenTheButtonGoesAway) {
  struct Case {
    const char* name;
    void (*takeAway)(Engine&, Button*);
  };
  const Case cases[] = {
      {"hidden", [](Engine&, Button* b) { b->GetEntity().SetActive(false); }},
      {"made non-interactable", [](Engine&, Button* b) { b->interactable = false; }},
      {"destroyed", [](Engine& e, Button* b) { e.Destroy(&b->GetEntity()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiEngine u;
    ButtonCounts n;
    Button* b = u.MakeButton(u.MakeCanvas(), {.5f, .5f}, {200, 100});
    n.Attach(b);
    u.Down(INSIDE);
    u.Frame();
    // From here on b may point to a destroyed button, so the checks below read only the counters
    // in n and the module's capture state.
    c.takeAway(u.engine, b);
    u.Frame();
    u.Up(INSIDE);
    u.Frame();
    EXPECT_EQ(n.downs, 1);
    EXPECT_EQ(n.ups, 1) << "exactly one up follows the down";
    EXPECT_EQ(n.clicks, 0);
    EXPECT_FALSE(u.ui->PointerCaptured());
  }
}

TEST(UiPointer, TopmostElementTakesThePointer) {
  UiEngine u;
  // The later canvas in creation order draws below because of its lower sort order.
  Entity* top = u.MakeCanvas(5);
  Entity* bottom = u.MakeCanvas(0);
  ButtonCounts low, high, sibling;
  // Both buttons cover the same rectangle, so the canvases' sort order alone decides which one
  // gets the click.
  low.Attach(u.MakeButton(bottom, {.5f, .5f}, {200, 100}));
  high.Attach(u.MakeButton(top, {.5f, .5f}, {200, 100}));
  u.Click(INSIDE);
  EXPECT_EQ(high.clicks, 1);
  EXPECT_EQ(low.clicks, 0);

  // Within a canvas the later sibling draws last and wins.
  sibling.Attach(u.MakeButton(top, {.5f, .5f}, {100, 100}));
  // The new button covers (490, 1120)-(590, 1220), so the pointer at its centre lies over both
  // siblings, and the count of the older one must stay at 1.
  u.Click(INSIDE);
  EXPECT_EQ(sibling.clicks, 1);
  EXPECT_EQ(high.clicks, 1);

  // A shielding panel covers the lot; a display-only slider lets the pointer through.
  Entity* modal = u.MakeCanvas(10);
  Entity* shield = u.MakeRect(modal, {.5f, .5f}, {1080, 2340});
  shield->AddComponent<Image>()->raycastTarget = true;
  // No input is queued for this frame: the pointer still rests where the last click left it.
  u.Frame();
  EXPECT_TRUE(u.ui->PointerOverUi());
  u.Click(INSIDE);
  EXPECT_EQ(sibling.clicks, 1);
  shield->GetComponent<Image>()->raycastTarget = false;
  // With its raycastTarget off the shield no longer blocks, and a slider that isn't interactable
  // must not take its place, so the click reaches the button two layers down.
  u.MakeRect(modal, {.5f, .5f}, {1080, 2340})->AddComponent<Slider>()->interactable = false;
  u.Click(INSIDE);
  EXPECT_EQ(sibling.clicks, 2);
}

TEST(UiPointer, InactiveOrLockedElementsTakeNoInputAndInactiveOnesDoNotDraw) {
  UiEngine u;
  Entity* canvas = u.MakeCanvas();
  ButtonCounts n;
  Button* b = u.MakeButton(canvas, {.5f, .5f}, {200, 100});
  n.Attach(b);
  Entity* label = u.engine.CreateEntity("label", &b->GetEntity());
  label->AddComponent<Text>()->text = "Play";
  u.Frame();
  // The count is per drawn component and not per entity: the button's entity gives two, its Image
  // and its Button, and the label's Text is the third.
  const int drawnWithButton = u.ui->DrawnElementCount();
  EXPECT_EQ(drawnWithButton, 3) << "image, button and text";

  // Switching off the button's entity takes its child label along, which is why the drawn count
  // falls to 0 and not to 1.
  b->GetEntity().SetActive(false);
  u.Click(INSIDE);
  EXPECT_EQ(n.clicks + n.downs + n.ups, 0);
  EXPECT_FALSE(u.ui->PointerOverUi());
  EXPECT_EQ(u.ui->DrawnElementCount(), 0);

  b->GetEntity().SetActive(true);
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  u.Click(INSIDE);
  EXPECT_EQ(n.clicks, 0) << "a disabled canvas takes no input";
  EXPECT_EQ(u.ui->DrawnElementCount(), 0);

  canvas->GetComponent<Canvas>()->SetEnabled(true);
  // The group sits on the canvas, an ancestor of the button, so the lock has to be inherited down
  // the hierarchy.
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  u.Click(INSIDE);
  EXPECT_EQ(n.clicks, 0) << "a locked group ignores presses";
  EXPECT_TRUE(u.ui->PointerOverUi()) << "but still covers what lies beneath";
  group->interactable = true;
  u.Click(INSIDE);
  EXPECT_EQ(n.clicks, 1);
  EXPECT_EQ(u.ui->DrawnElementCount(), drawnWithButton);
}

// Records what the game's own input reading sees.
class PointerReader : public Component {
 public:
  // Runs as an ordinary component update inside the tick, so the module's hover state must already
  // be right for a press that arrived in the same frame. It is sampled on press frames only, so
  // the value outlasts the release until the next press replaces it.
  void Update() override {
    const Input& in = GetEngine().GetInput();
    downs += in.GetPointerDown();
    ups += in.GetPointerUp();
    if (in.GetPointerDown()) overUiAtDown = GetEngine().GetModule<UiModule>()->PointerOverUi();
  }
  int downs = 0, ups = 0;
  bool overUiAtDown = false;
};

TEST(UiPointer, TheGameStillSeesEveryPressOnAButton) {
  UiEngine u;
  ButtonCounts n;
  n.Attach(u.MakeButton(u.MakeCanvas(), {.5f, .5f}, {200, 100}));
  auto* reader = u.engine.CreateEntity("swipe")->AddComponent<PointerReader>();
  u.Frame();
  u.Click(INSIDE);
  EXPECT_EQ(n.clicks, 1);
  EXPECT_EQ(reader->downs, 1);
  EXPECT_EQ(reader->ups, 1);
  EXPECT_TRUE(reader->overUiAtDown);
  u.Click(OUTSIDE);
  EXPECT_EQ(reader->downs, 2);
  EXPECT_FALSE(reader->overUiAtDown);
}

struct SliderTest : ::testing::Test {
  UiEngine u;
  Slider* slider = nullptr;
  std::vector<float> changes;
  // A bar from x = 240 to x = 840 on the phone screen.
  void SetUp() override {
    // The bar is 600 pixels wide and the range spans 10 units, so 60 pixels make one unit.
    Entity* e = u.MakeRect(u.MakeCanvas(), {.5f, .5f}, {600, 60});
    slider = e->AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    u.Frame();
  }
};

TEST_F(SliderTest, PointerXMapsToTheValueClampedToTheRange) {
  struct Case {
    float x, value;
  };
  for (const Case& c : {Case{240, 10}, Case{540, 15}, Case{690, 17.5f}, Case{840, 20}}) {
    // Puts the value off every expected result, so a click that does nothing can't pass on the
    // value left by the row before.
    slider->SetValueWithoutNotify(12.345f);
    u.Click({c.x, 1170});
    EXPECT_FLOAT_EQ(slider->Value(), c.value) << "x " << c.x;
  }
  // A drag that leaves the bar keeps following the pointer, clamped.
  u.Down({540, 1170});
  u.Frame();
  // The pointer is at y = 1500, far above the bar, and only x counts: 100 and 2000 clamp to the
  // two ends, and 390 gives 10 + 10 * (390 - 240) / 600 = 12.5.
  for (auto [x, v] : {std::pair{100.0f, 10.0f}, {2000.0f, 20.0f}, {390.0f, 12.5f}}) {
    u.Move({x, 1500});
    u.Frame();
    EXPECT_FLOAT_EQ(slider->Value(), v) << "dragged to " << x;
  }
  u.Up({390, 1500});
  u.Frame();
  // Back on the bar's right end, where a drag still in progress would set 20.
  u.Move({840, 1170});
  u.Frame();
  EXPECT_FLOAT_EQ(slider->Value(), 12.5f) << "after the release, moves do nothing";
}

TEST_F(SliderTest, WholeNumbersRoundAndListenersHearOnlyChanges) {
  slider->wholeNumbers = true;
  u.Click({690, 1170});  // 17.5 rounds to 18
  EXPECT_FLOAT_EQ(slider->Value(), 18);
  u.Click({700, 1170});  // 17.67, still 18: no new notification
  EXPECT_EQ(changes, (std::vector<float>{18}));
  // A value set from code is clamped like a dragged one, 99 to 20, and is announced to the
  // listeners as well.
  slider->SetValue(99);
  EXPECT_FLOAT_EQ(slider->Value(), 20);
  EXPECT_EQ(changes, (std::vector<float>{18, 20}));
}

TEST_F(SliderTest, DisplayOnlySliderIgnoresThePointer) {
  slider->interactable = false;
  // Code can still set a display-only slider. That notification is cleared so that only the click
  // could add another.
  slider->SetValue(12);
  changes.clear();
  u.Click({840, 1170});
  EXPECT_FLOAT_EQ(slider->Value(), 12);
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(u.ui->PointerOverUi());
}

TEST(UiPointer, ToggleFlipsOnClickAndShowsItsCheckmark) {
  UiEngine u;
  // The toggle has no Image, so it must take the pointer by itself.
  Entity* e = u.MakeRect(u.MakeCanvas(), {.5f, .5f}, {200, 100});
  Entity* check = u.engine.CreateEntity("check", e);
  auto* t = e->AddComponent<Toggle>();
  t->checkmark = check;
  // Starts from off without an event, so the recorded values come from the two clicks alone.
  t->SetIsOnWithoutNotify(false);
  std::vector<bool> values;
  t->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  u.Click(INSIDE);
  EXPECT_TRUE(t->IsOn());
  EXPECT_TRUE(check->ActiveSelf());
  u.Click(INSIDE);
  EXPECT_FALSE(t->IsOn());
  EXPECT_FALSE(check->ActiveSelf());
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace fb::test
