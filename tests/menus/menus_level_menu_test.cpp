/*
 * Checks the level menu's browsing, its repeat while an arrow is held, and what it hands to the
 * session when a choice is confirmed. OpenAt puts the stored kind of round, level and highest
 * level into the fake session and then opens the menu. The tests drive the arrow and button
 * handlers directly and advance time with ticks of 0.01 s, which is how the hold delay and the
 * repeat interval are measured. What is browsed stays in the menu until the Choose button is
 * pressed, so the tests compare the menu's own selection with the session's calls.
 */
#include <gtest/gtest.h>

#include "menus/level_menu_controller.h"
#include "menus/menus_fakes.h"

namespace fb::test {
namespace {

// Each widget is kept twice, as the menu's field and as a plain pointer under a short name for the
// checks.
struct LevelMenu : MenuFixture {
  LevelMenuController* menu;
  Entity *right, *left, *choose, *quest, *levelHl, *idleHl, *arenaHl, *name, *cost, *base, *variation;

  LevelMenu() {
    menu = root->AddComponent<LevelMenuController>();
    menu->rightArrowButton = right = Widget("Right");
    menu->leftArrowButton = left = Widget("Left");
    menu->chooseButton = choose = Widget("Choose");
    menu->questPanel = quest = Widget("Quest");
    menu->levelHighlight = levelHl = Widget("LevelHighlight");
    menu->idleHighlight = idleHl = Widget("IdleHighlight");
    menu->arenaHighlight = arenaHl = Widget("ArenaHighlight");
    menu->levelNumberText = name = Label("LevelName");
    menu->levelCostText = cost = Label("LevelCost");
    menu->questPanelBaseNumberText = base = Label("Base");
    menu->questPanelVariationNumberText = variation = Label("Variation");
  }
  // `type` as stored: 0 a numbered level, 1 idle, 2 arena.
  void OpenAt(int type, int level, int max) {
    // The session is filled before Open, because the tests expect the opened menu to start from
    // these values.
    session->levelType = static_cast<LevelType>(type);
    session->currentLevel = level;
    session->maxLevel = max;
    Open();
  }
};

TEST(LevelMenu, ArrowsShowOnlyWhereAStepIsAllowed) {
  struct Case { int level, max; bool right, left; };
  // Both level and max are indexes. At 0 of 0 there is nowhere to go, so both arrows are hidden;
  // at 10 of 10 only the way back is left.
  const Case cases[] = {{0, 0, false, false}, {0, 10, true, false}, {10, 10, false, true}, {5, 10, true, true}};
  for (const Case& c : cases) {
    LevelMenu f;
    f.OpenAt(0, c.level, c.max);
    SCOPED_TRACE("level " + std::to_string(c.level) + " max " + std::to_string(c.max));
    EXPECT_EQ(f.right->ActiveSelf(), c.right);
    EXPECT_EQ(f.left->ActiveSelf(), c.left);
  }
}

TEST(LevelMenu, IdleAndArenaHideTheArrowsAndTheQuestPanel) {
  struct Case { int type; bool idle, arena; };
  for (const Case& c : {Case{1, true, false}, Case{2, false, true}}) {
    LevelMenu f;
    // Level 5 of 10 would show both arrows in a numbered round, so it is the kind of round alone
    // that hides them here.
    f.OpenAt(c.type, 5, 10);
    EXPECT_FALSE(f.right->ActiveSelf());
    EXPECT_FALSE(f.left->ActiveSelf());
    EXPECT_FALSE(f.quest->ActiveSelf());
    EXPECT_FALSE(f.levelHl->ActiveSelf());
    EXPECT_EQ(f.idleHl->ActiveSelf(), c.idle);
    EXPECT_EQ(f.arenaHl->ActiveSelf(), c.arena);
  }
}

TEST(LevelMenu, ShowsTheBrowsedLevelsNameCostAndReward) {
  LevelMenu f;
  // The figures belong to index 4, while the menu opens at 3 and reaches 4 by one press. The name
  // counts from one, so index 4 reads Level 5.
  f.session->costs[4] = 12;
  f.session->bases[4] = 300;
  f.session->variations[4] = 40;
  f.OpenAt(0, 3, 10);
  f.menu->OnNextPointerDown();
  f.menu->OnNextPointerUp();
  EXPECT_EQ(menu::LabelText(f.name), "Level 5");
  EXPECT_EQ(menu::LabelText(f.cost), "12");
  EXPECT_EQ(menu::LabelText(f.base), "300");
  EXPECT_EQ(menu::LabelText(f.variation), "40");
}

TEST(LevelMenu, PressNearTheBoundStepsOnceWithoutHolding) {
  struct Case { bool next; int level, max, after; bool rightAfter, leftAfter; };
  const Case cases[] = {
      {true, 9, 10, 10, false, true},   // one below the top
      {false, 1, 10, 0, true, false},   // one above the bottom
  };
  for (const Case& c : cases) {
    LevelMenu f;
    f.OpenAt(0, c.level, c.max);
    c.next ? f.menu->OnNextPointerDown() : f.menu->OnPreviousPointerDown();
    EXPECT_EQ(f.menu->LevelIndex(), c.after);
    // The first step already reached the bound, so no hold delay may start: from 9 with a top of
    // 10 the press lands on 10 and there is nothing left to repeat.
    EXPECT_FALSE(f.menu->IsDelayingBeforePressing());
    EXPECT_EQ(f.right->ActiveSelf(), c.rightAfter);
    EXPECT_EQ(f.left->ActiveSelf(), c.leftAfter);
    for (int i = 0; i < 200; ++i) f.Tick();  // held for two seconds
    EXPECT_EQ(f.menu->LevelIndex(), c.after);
    EXPECT_EQ(f.sounds->Count("button"), 1);
  }
}

// Holding an arrow: one step at the press, the next after the 0.5 s delay plus one 0.1 s
// interval, then about ten a second, and never past the bound while still held.
TEST(LevelMenu, HoldingAnArrowRepeatsAndStopsAtTheBound) {
  struct Case { bool next; int start, bound; };
  for (const Case& c : {Case{true, 0, 10}, Case{false, 10, 0}}) {
    LevelMenu f;
    f.OpenAt(0, c.start, 10);
    f.Tick();
    c.next ? f.menu->OnNextPointerDown() : f.menu->OnPreviousPointerDown();
    // The step made by the press itself counts as time 0.
    std::vector<float> stepTimes{0};
    // Read after the press, so the loop below records only the repeated steps.
    int last = f.menu->LevelIndex();
    const float dt = 0.01f;
    // 300 ticks are 3 s. The nine repeated steps need at most about 0.64 + 8 * 0.13 = 1.68 s, and
    // the rest of the time shows that the level stays at the bound.
    for (int i = 1; i <= 300; ++i) {
      f.Tick(dt);
      if (f.menu->LevelIndex() != last) {
        EXPECT_EQ(std::abs(f.menu->LevelIndex() - last), 1) << "one step per frame at most";
        last = f.menu->LevelIndex();
        stepTimes.push_back(i * dt);
      }
    }
    EXPECT_EQ(f.menu->LevelIndex(), c.bound);
    // Ten steps lead from one end to the other: one at the press and nine repeated.
    ASSERT_EQ(stepTimes.size(), 10u);
    EXPECT_GT(stepTimes[1], 0.6f);
    EXPECT_LT(stepTimes[1], 0.64f);
    for (size_t i = 2; i < stepTimes.size(); ++i) {
      // The small tolerance absorbs float rounding in the times; the upper limit leaves room for
      // an interval that ends between two frames.
      EXPECT_GT(stepTimes[i] - stepTimes[i - 1], 0.1f - 1e-4f);
      EXPECT_LT(stepTimes[i] - stepTimes[i - 1], 0.13f);
    }
    EXPECT_EQ(f.sounds->Count("button"), 10);
    EXPECT_FALSE(f.menu->IsRepeating());
  }
}

TEST(LevelMenu, ReleaseEndsTheHoldAndTheOtherArrowCancelsTheRepeat) {
  LevelMenu f;
  f.OpenAt(0, 0, 20);
  f.menu->OnNextPointerDown();
  // 0.3 s, still inside the 0.5 s delay.
  for (int i = 0; i < 30; ++i) f.Tick();
  f.menu->OnNextPointerUp();
  for (int i = 0; i < 100; ++i) f.Tick();
  EXPECT_EQ(f.menu->LevelIndex(), 1) << "released during the delay";

  f.menu->OnNextPointerDown();
  // 0.8 s is past the delay and the first interval, so the repeat is running.
  for (int i = 0; i < 80; ++i) f.Tick();
  ASSERT_TRUE(f.menu->IsRepeating());
  const int before = f.menu->LevelIndex();
  f.menu->OnPreviousPointerDown();  // the next arrow's up never came
  f.menu->OnPreviousPointerUp();
  for (int i = 0; i < 100; ++i) f.Tick();
  // Exactly one step back: the old repeat has stopped, and the short press of the other arrow
  // started none.
  EXPECT_EQ(f.menu->LevelIndex(), before - 1);
}

TEST(LevelMenu, ChooseButtonShowsOnlyForANewSelection) {
  // The stored pair is what the session holds at opening; the menu pair is what the clicks below
  // lead to.
  struct Case { int storedType, storedLevel, menuType, menuLevel; bool shown; };
  const Case cases[] = {
      {0, 3, 0, 3, false},  // nothing changed
      {0, 3, 0, 4, true},   // another level
      {0, 3, 1, 3, true},   // another kind of round
      {1, 3, 1, 4, false},  // browsing does not matter in the idle mode
      {2, 3, 0, 3, true},   // back to numbered levels
      {2, 3, 2, 3, false},
  };
  for (const Case& c : cases) {
    LevelMenu f;
    f.OpenAt(c.storedType, c.storedLevel, 10);
    // No case browses further than one level up, so a single step is enough.
    if (c.menuLevel > c.storedLevel) f.menu->SelectNextLevel();
    // The button is pressed even when its kind is already selected, which must not count as a
    // change.
    if (c.menuType == 0) f.menu->OnLevelButtonClicked();
    if (c.menuType == 1) f.menu->OnIdleButtonClicked();
    if (c.menuType == 2) f.menu->OnArenaButtonClicked();
    SCOPED_TRACE(::testing::Message() << c.storedType << "/" << c.storedLevel << " -> " << c.menuType << "/" << c.menuLevel);
    EXPECT_EQ(f.choose->ActiveSelf(), c.shown);
  }
}

TEST(LevelMenu, ChoosingIdleWhileBrowsingLevelFiveStoresBoth) {
  LevelMenu f;
  f.OpenAt(0, 2, 10);
  for (int i = 0; i < 3; ++i) f.menu->SelectNextLevel();
  f.menu->OnIdleButtonClicked();
  f.menu->OnChooseButtonClicked();
  // The kind and the level are both stored before the reset. The list also shows that browsing and
  // the idle button alone call none of these.
  const std::vector<std::string> expected{"SetLevelTypeSelected 1", "SetLevel 5", "ResetLevelAndCharacter"};
  EXPECT_EQ(f.session->calls, expected);
  EXPECT_FALSE(f.choose->ActiveSelf());
}

TEST(LevelMenu, ReopeningForgetsAnUnconfirmedBrowse) {
  LevelMenu f;
  f.OpenAt(0, 2, 10);
  f.menu->SelectNextLevel();
  f.menu->OnArenaButtonClicked();
  f.Close();
  f.Open();
  // A browse that survived closing would give level 3 and the arena.
  EXPECT_EQ(f.menu->LevelIndex(), 2);
  EXPECT_EQ(f.menu->LevelTypeSelected(), LevelType::Normal);
  EXPECT_FALSE(f.choose->ActiveSelf());
}

}  // namespace
}  // namespace fb::test
