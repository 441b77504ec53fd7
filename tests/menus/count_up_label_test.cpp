// A result panel's figure counts up to its value in real time while its label holds the value
// at once, and a signed figure's caption says whether it is a gain or a loss.
#include "menus/count_up_label.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/ui/text.h"
#include "menus/menu_label.h"

namespace fb {
namespace {

// The label entity carries both a MenuLabel and a Text. Set writes through the MenuLabel and Drawn
// reads the Text, so a test can tell the stored value from the figure drawn while the count runs.
struct Figure {
  Engine engine{EngineConfig{}};
  Entity* label = engine.CreateEntity("Figure");
  Entity* caption = engine.CreateEntity("Caption");
  CountUpLabel* count = nullptr;

  Figure() {
    label->AddComponent<Text>();
    caption->AddComponent<Text>()->text = "BONUS";
    label->AddComponent<MenuLabel>();
    count = CountUpLabel::Attach(*label);
    count->signCaption = caption;
    count->gainCaption = "BONUS";
    count->lossCaption = "PENALTY";
    engine.Tick(0.01f);
  }
  void Set(const std::string& s) { label->GetComponent<MenuLabel>()->SetText(s); }
  const std::string& Drawn() const { return label->GetComponent<Text>()->text; }
  const std::string& Caption() const { return caption->GetComponent<Text>()->text; }
  void Run(float seconds) {
    // Time advances in whole ticks of 0.05 s, so Run(0.1f) makes two, and a span between two
    // multiples is rounded up.
    for (float t = 0; t < seconds; t += 0.05f) engine.Tick(0.05f);
  }
};

TEST(CountUpLabel, CountsFromZeroToTheValueAndNamesItsSign) {
  struct Case {
    const char* value;
    const char* caption;
  };
  const Case cases[] = {{"155", "BONUS"}, {"-6", "PENALTY"}, {"0", "BONUS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Figure f;
    f.Set(c.value);
    EXPECT_EQ(f.label->GetComponent<MenuLabel>()->Text(), c.value) << "the label holds the value at once";
    EXPECT_EQ(f.Drawn(), "0");
    EXPECT_EQ(f.Caption(), c.caption);
    const int64_t target = std::stoll(c.value);
    int64_t last = 0;
    // Eight samples 0.1 s apart. Absolute values let 155 and -6 share the same two bounds, and for
    // 0 they pin the figure to 0.
    for (int i = 0; i < 8; ++i) {
      f.Run(0.1f);
      // Never past the value, always towards it.
      EXPECT_LE(std::abs(f.count->Shown()), std::abs(target));
      EXPECT_GE(std::abs(f.count->Shown()), std::abs(last));
      last = f.count->Shown();
    }
    // A further full count length ends the count wherever the samples left it.
    f.Run(CountUpLabel::COUNT_SECONDS);
    EXPECT_EQ(f.Drawn(), c.value);
  }
}

TEST(CountUpLabel, AnotherValueRestartsTheCountAndATextIsShownAsItIs) {
  Figure f;
  f.Set("1000");
  // Stopping halfway makes the next value arrive in the middle of a count.
  f.Run(CountUpLabel::COUNT_SECONDS / 2);
  EXPECT_GT(f.count->Shown(), 0);
  EXPECT_LT(f.count->Shown(), 1000);
  f.Set("40");
  EXPECT_EQ(f.Drawn(), "0");
  f.Run(CountUpLabel::COUNT_SECONDS + 0.1f);
  EXPECT_EQ(f.Drawn(), "40");
  // This is not a plain number, so it is drawn at once, and the later half second shows that no
  // count overwrites it.
  f.Set("12 s");
  EXPECT_EQ(f.Drawn(), "12 s");
  f.Run(0.5f);
  EXPECT_EQ(f.Drawn(), "12 s");
}

}  // namespace
}  // namespace fb
