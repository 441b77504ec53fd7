/*
 * Checks the settings menu and the main menu against the fake session. In the settings, each
 * option has an on face and an off face, and a press must change the stored flag and the visible
 * face together. In the main menu, the labels follow the kind of round in the session, and the
 * start button swaps the menu canvas for the swipe prompt and begins the intro. Session values a
 * test needs at opening are set before Open.
 */
#include <gtest/gtest.h>

#include "menus/menu_controller.h"
#include "menus/settings_menu_controller.h"
#include "menus/menus_fakes.h"

namespace fb::test {
namespace {

struct SettingsMenu : MenuFixture {
  SettingsMenuController* menu;
  // Slots 0, 1 and 2 are the silhouette, the arrow and the stamina bar; the tests pass the same
  // numbers to Face.
  std::array<Entity*, 3> on{}, off{};
  SettingsMenu() {
    menu = root->AddComponent<SettingsMenuController>();
    menu->slomoSlider = Bar("Slomo");
    for (int i = 0; i < 3; ++i) {
      on[i] = Widget("On" + std::to_string(i));
      off[i] = Widget("Off" + std::to_string(i));
    }
    menu->swiperSilhuetteToggleOn = on[0];
    menu->swiperSilhuetteToggleOff = off[0];
    menu->swiperArrowToggleOn = on[1];
    menu->swiperArrowToggleOff = off[1];
    menu->swiperStaminaToggleOn = on[2];
    menu->swiperStaminaToggleOff = off[2];
  }
  bool Face(int i) const {
    // Every read also checks the pair, so a press that switches only one of the two widgets fails
    // here.
    EXPECT_NE(on[i]->ActiveSelf(), off[i]->ActiveSelf()) << "exactly one face shows";
    return on[i]->ActiveSelf();
  }
};

TEST(SettingsMenu, OpensWithTheStoredDefaults) {
  SettingsMenu f;
  f.Open();
  EXPECT_FALSE(f.Face(0));
  EXPECT_TRUE(f.Face(1));
  EXPECT_TRUE(f.Face(2));
  EXPECT_FLOAT_EQ(menu::Bar(f.menu->slomoSlider)->Value(), 0.2f);
}

TEST(SettingsMenu, EachOptionPressedTwiceReturnsToItsFirstValue) {
  using Press = void (SettingsMenuController::*)();
  using Read = bool FakeSession::*;
  // Member pointers tie a handler to the session flag and the face it must change, so one loop
  // serves all three options.
  struct Case { Press press; Read stored; int face; };
  const Case cases[] = {
      {&SettingsMenuController::OnSwiperSilhuetteButtonClicked, &FakeSession::silhouette, 0},
      {&SettingsMenuController::OnSwiperArrowButtonClicked, &FakeSession::arrow, 1},
      {&SettingsMenuController::OnSwiperStaminaButtonClicked, &FakeSession::staminaBar, 2},
  };
  for (const Case& c : cases) {
    SettingsMenu f;
    f.Open();
    // The starting value is read from the session, so the test holds for options that start on and
    // for those that start off.
    const bool first = f.session->*c.stored;
    (f.menu->*c.press)();
    EXPECT_EQ(f.session->*c.stored, !first);
    EXPECT_EQ(f.Face(c.face), !first);
    (f.menu->*c.press)();
    EXPECT_EQ(f.session->*c.stored, first);
    EXPECT_EQ(f.Face(c.face), first);
  }
}

TEST(SettingsMenu, SliderChangeIsPassedOnAtOnce) {
  SettingsMenu f;
  f.Open();
  f.menu->OnSlomoSliderValueChanged(0.75f);
  EXPECT_FLOAT_EQ(f.session->slomoProbability, 0.75f);
}

struct MainMenu : MenuFixture {
  MenuController* menu;
  Entity *canvas, *prompt, *name, *cost;
  MainMenu() {
    canvas = root;
    menu = root->AddComponent<MenuController>();
    menu->menuCanvas = canvas;
    // The prompt is created outside the menu's root, which is also the canvas that is hidden at
    // the start.
    menu->swipeToAttackCanvas = prompt = engine.CreateEntity("Prompt");
    prompt->SetActive(false);
    menu->audioPlayer = sounds;
    menu->levelName = name = Label("Name");
    menu->levelCost = cost = Label("Cost");
  }
};

TEST(MainMenu, LabelsFollowTheLevelType) {
  struct Case { int type; const char* name; const char* cost; };
  // Level index 3 reads Level 4 and costs 9. That cost is set in all three cases, so idle and
  // arena must take theirs from elsewhere.
  const Case cases[] = {{0, "Level 4", "9"}, {1, "Idle", "5"}, {2, "Arena", "7"}};
  for (const Case& c : cases) {
    MainMenu f;
    f.session->levelType = static_cast<LevelType>(c.type);
    f.session->currentLevel = 3;
    f.session->costs[3] = 9;
    f.Open();
    EXPECT_EQ(menu::LabelText(f.name), c.name);
    EXPECT_EQ(menu::LabelText(f.cost), c.cost);
  }
}

TEST(MainMenu, BackFromTheLevelMenuShowsTheNewChoice) {
  MainMenu f;
  f.Open();
  // The session changes while the menu is open, so the new name can only come from the handler
  // called next.
  f.session->levelType = LevelType::Arena;
  f.menu->OnBackFromLevelSettingsButtonClicked();
  EXPECT_EQ(menu::LabelText(f.name), "Arena");
}

TEST(MainMenu, StartPlaysMusicThenStartButtonBeginsTheIntro) {
  MainMenu f;
  f.Open();
  f.Tick();
  EXPECT_EQ(f.sounds->calls, std::vector<std::string>{"music on"});
  f.menu->OnStartButtonClicked();
  EXPECT_EQ(f.session->CurrentGameState, GameState::Intro);
  EXPECT_FALSE(f.canvas->ActiveSelf());
  EXPECT_TRUE(f.prompt->ActiveSelf());
  // The exact order is checked: the music stops before the button sound plays.
  EXPECT_EQ(f.sounds->calls, (std::vector<std::string>{"music on", "music off", "button"}));
}

}  // namespace
}  // namespace fb::test
