// The keys' and the gamepad's focus: Tab in drawing order, arrows to the nearest control that
// way, Enter and A pressing as a click does, Backspace and B pressing the way back; controls
// a click could not reach (covered, inactive) are skipped, and a closed screen's focus goes.
#include "platform/core/input.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace fb::test {
namespace {

TEST(UiFocus, KeysMoveTheFocusAndPressTheFocusedControl) {
  UiEngine u;
  Entity* canvas = u.MakeCanvas(0);
  // Top left and right, the back button at the bottom, one more at the bottom right that a
  // panel of a higher canvas covers.
  Button* left = u.MakeButton(canvas, {.5f, .5f}, {200, 100}, {-300, 300});
  Button* right = u.MakeButton(canvas, {.5f, .5f}, {200, 100}, {300, 300});
  Button* back = u.MakeButton(canvas, {.5f, .5f}, {200, 100}, {0, -300});
  back->isCancel = true;
  Button* covered = u.MakeButton(canvas, {.5f, .5f}, {200, 100}, {300, -300});
  u.MakeRect(u.MakeCanvas(5), {.5f, .5f}, {300, 200}, {300, -300})->AddComponent<Image>()->raycastTarget = true;
  ButtonCounts cl, cr, cb, cc;
  cl.Attach(left);
  cr.Attach(right);
  cb.Attach(back);
  cc.Attach(covered);
  u.Frame();

  struct Step {
    const char* what;
    Key key;
    Selectable* focused;
    int leftClicks, rightClicks, backClicks;
  } steps[] = {
      {"Tab: the first in drawing order", Key::Tab, left, 0, 0, 0},
      {"Tab: the next", Key::Tab, right, 0, 0, 0},
      {"Tab: then the back button, the covered one skipped", Key::Tab, back, 0, 0, 0},
      {"Tab wraps round", Key::Tab, left, 0, 0, 0},
      {"Enter presses it", Key::Enter, left, 1, 0, 0},
      {"Right: the one to the right", Key::Right, right, 1, 0, 0},
      {"Right again: nothing further that way", Key::Right, right, 1, 0, 0},
      {"D-pad down: the nearest below", Key::PadDown, back, 1, 0, 0},
      {"A presses it", Key::PadA, back, 1, 0, 1},
      {"Up: of two as near, the first", Key::Up, left, 1, 0, 1},
      {"Backspace: the way back, wherever the focus is", Key::Backspace, nullptr, 1, 0, 2},
      {"B too", Key::PadB, nullptr, 1, 0, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    u.engine.GetInput().QueueKey(s.key);
    u.Frame();
    EXPECT_EQ(u.ui->Focused(), s.focused);
    EXPECT_EQ(cl.clicks, s.leftClicks);
    EXPECT_EQ(cr.clicks, s.rightClicks);
    EXPECT_EQ(cb.clicks, s.backClicks);
    EXPECT_EQ(cc.clicks, 0) << "the covered button is never pressed";
  }

  // The screen closes: the focus goes with it, and Enter presses nothing.
  u.engine.GetInput().QueueKey(Key::Tab);
  u.Frame();
  ASSERT_EQ(u.ui->Focused(), left);
  canvas->SetActive(false);
  u.Frame();
  u.engine.GetInput().QueueKey(Key::Enter);
  u.Frame();
  EXPECT_EQ(u.ui->Focused(), nullptr);
  EXPECT_EQ(cl.clicks, 1);

  // In a round the arrows are the game's: only Tab moves the focus.
  canvas->SetActive(true);
  u.Frame();
  u.ui->arrowKeysNavigate = false;
  u.engine.GetInput().QueueKey(Key::Down);
  u.Frame();
  EXPECT_EQ(u.ui->Focused(), nullptr);
  u.engine.GetInput().QueueKey(Key::Tab);
  u.Frame();
  EXPECT_EQ(u.ui->Focused(), left);
}

TEST(UiFocus, TheFocusStartsOnTheDefaultButtonAndEnterPressesIt) {
  UiEngine u;
  Entity* canvas = u.MakeCanvas(0);
  Button* first = u.MakeButton(canvas, {.5f, .5f}, {200, 100}, {0, 300});
  Button* main = u.MakeButton(canvas, {.5f, .5f}, {200, 100}, {0, -300});
  main->isDefault = true;
  // A default button a press could not reach (its screen is hidden) is not where focus starts.
  Entity* hidden = u.MakeCanvas(1);
  u.MakeButton(hidden, {.5f, .5f}, {200, 100}, {300, 0})->isDefault = true;
  hidden->SetActive(false);
  ButtonCounts cf, cm;
  cf.Attach(first);
  cm.Attach(main);
  u.Frame();
  for (Key k : {Key::Enter, Key::Tab, Key::Tab}) {
    u.engine.GetInput().QueueKey(k);
    u.Frame();
  }
  EXPECT_EQ(cm.clicks, 1) << "Enter with nothing focused is the screen's main action";
  EXPECT_EQ(cf.clicks, 0);
  EXPECT_EQ(u.ui->Focused(), main) << "Tab goes round from the main button, past the first, back to it";

  // Without a default button Enter waits for a focus, and Tab starts at the first control.
  main->isDefault = false;
  canvas->SetActive(false);
  u.Frame();
  canvas->SetActive(true);
  u.Frame();
  u.engine.GetInput().QueueKey(Key::Enter);
  u.Frame();
  EXPECT_EQ(cm.clicks + cf.clicks, 1);
  u.engine.GetInput().QueueKey(Key::Tab);
  u.Frame();
  EXPECT_EQ(u.ui->Focused(), first);
}

TEST(UiFocus, AFocusedSliderStepsWithLeftAndRight) {
  UiEngine u;
  Entity* canvas = u.MakeCanvas(0);
  Entity* e = u.MakeRect(canvas, {.5f, .5f}, {600, 100});
  e->AddComponent<Image>();
  auto* slider = e->AddComponent<Slider>();
  slider->SetValue(0.5f);
  auto* counted = u.MakeRect(canvas, {.5f, .5f}, {600, 100}, {0, 300})->AddComponent<Slider>();
  counted->wholeNumbers = true;
  counted->maxValue = 10;
  counted->SetValue(3);
  u.Frame();
  const struct {
    Key key;
    Selectable* focused;
    float value, steps;
  } steps[] = {
      {Key::Tab, slider, 0.5f, 3}, {Key::Right, slider, 0.55f, 3}, {Key::Left, slider, 0.5f, 3},
      {Key::Enter, slider, 0.5f, 3},  // no press at the slider's middle
      {Key::Tab, counted, 0.5f, 3},  {Key::Right, counted, 0.5f, 4},  {Key::PadLeft, counted, 0.5f, 3},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(KeyName(s.key));
    u.engine.GetInput().QueueKey(s.key);
    u.Frame();
    EXPECT_EQ(u.ui->Focused(), s.focused);
    EXPECT_NEAR(slider->Value(), s.value, 1e-5f);
    EXPECT_EQ(counted->Value(), s.steps);
  }
}

}  // namespace
}  // namespace fb::test
