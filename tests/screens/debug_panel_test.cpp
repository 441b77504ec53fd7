// The debug panel on the real scene: Escape opens and closes it, and each of its five
// buttons, pressed by a scripted tap, changes the stored progress and restarts the scene.
#include <gtest/gtest.h>

#include <climits>

#include "support/scene_fixture.h"
#include "menus/debug_panel_gui_controller.h"

namespace fb::test {
namespace {

GUIController& Panel(SceneGame& g) { return *g.engine.Find("DebugPanel")->GetComponent<GUIController>(); }

// Buttons of the 30 px font are 38 px tall (4 px padding above and below) with 4 px
// between them, stacked from the area's top at 10 px.
float ButtonMiddleFromTop(int index) { return GUIController::AREA_Y + 19 + 42.0f * index; }

TEST(DebugPanel, EscapeShowsAndHidesItInEveryState) {
  AppOptions opt;
  opt.start = true;
  SceneGame g(opt);
  EXPECT_FALSE(Panel(g).ShowGUI());
  g.Escape();
  EXPECT_TRUE(Panel(g).ShowGUI());
  // Time standing still (the game hidden) draws "Framerate: 0" rather than dividing by 0.
  g.engine.GetTime().timeScale = 0;
  g.Frames(3);
  g.engine.GetTime().timeScale = 1;
  g.Escape();
  EXPECT_FALSE(Panel(g).ShowGUI());
}

TEST(DebugPanel, FramerateLabel) {
  const struct {
    float dt;
    const char* text;
  } cases[] = {
      {0.0f, "Framerate: 0"}, {0.25f, "Framerate: 4"}, {0.5f, "Framerate: 2"}, {2.0f, "Framerate: 0"},
      // Deep slow motion shows more than the real rate, capped before it overflows.
      {1e-12f, "Framerate: 2147483647"},
  };
  for (const auto& c : cases) {
    char buf[48];
    GUIController::FormatFramerate(c.dt, buf, sizeof buf);
    EXPECT_STREQ(buf, c.text) << c.dt;
  }
}

struct ButtonCase {
  const char* name;
  int index;
  std::function<void(SettingsStore&)> before;
  std::function<void(SceneGame&)> check;
  bool sendsMainMenu;
  int taps = 1;
};

TEST(DebugPanel, EachButtonChangesTheProgressAndRestarts) {
  auto progress = [](int gold, int current, int max) {
    return [=](SettingsStore& s) {
      s.SetInt("Gold", gold);
      s.SetInt("CurrentLevel", current);
      s.SetInt("MaxAvailableLevel", max);
      s.SetInt("CharacterSold_3", 1);
      s.SetInt("CharacterAvailableForSale_3", 0);
    };
  };
  const ButtonCase cases[] = {
      {"ResetAllSaves", 0, progress(3000, 1, 2),
       [](SceneGame& g) {
         EXPECT_FALSE(g.Store().HasKey("Gold"));
         EXPECT_FALSE(g.Store().HasKey("MaxAvailableLevel"));
         EXPECT_EQ(g.Gc().Gold(), 0);
         EXPECT_FALSE(g.Gc().CharacterSold()[3]);
       },
       false, 2},
      {"LevelUp on the highest level", 1, progress(3000, 0, 0),
       [](SceneGame& g) {
         EXPECT_EQ(g.Store().GetInt("Gold"), 3500);
         EXPECT_EQ(g.Store().GetInt("MaxAvailableLevel"), 1);
         EXPECT_EQ(g.Store().GetInt("CurrentLevel"), 1);
         EXPECT_EQ(g.Store().GetInt("CharacterAvailableForSale_1"), 1);
       },
       true},
      {"LevelUp on an earlier level only pays", 1, progress(3000, 0, 2),
       [](SceneGame& g) {
         EXPECT_EQ(g.Store().GetInt("Gold"), 3500);
         EXPECT_EQ(g.Store().GetInt("MaxAvailableLevel"), 2);
         EXPECT_EQ(g.Store().GetInt("CurrentLevel"), 0);
         EXPECT_EQ(g.Store().GetInt("CharacterAvailableForSale_1"), 0);
       },
       true},
      {"TakeGoldAway", 2, progress(3000, 0, 0), [](SceneGame& g) { EXPECT_EQ(g.Store().GetInt("Gold"), -2000); }, true},
      {"AddGold", 3, progress(3000, 0, 0), [](SceneGame& g) { EXPECT_EQ(g.Store().GetInt("Gold"), 8000); }, true},
      {"MaxLevel", 4, progress(3000, 0, 0),
       [](SceneGame& g) {
         EXPECT_EQ(g.Store().GetInt("Gold"), 20000);
         EXPECT_EQ(g.Store().GetInt("MaxAvailableLevel"), static_cast<int>(g.Gc().Levels.size()) - 1);
         for (int i = 1; i < GameController::NUMBER_OF_CHARACTERS; ++i) {
           EXPECT_TRUE(g.Gc().CharacterAvailableForSale()[i]) << i;
           EXPECT_FALSE(g.Gc().CharacterSold()[i]) << i;
         }
         EXPECT_TRUE(g.Gc().CharacterSold()[0]);
       },
       true},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneGame g({}, c.before);
    const int loadsBefore = g.engine.SceneLoadCount();
    g.Escape();
    g.Frames(3);  // the area is laid out and its 30 px font loaded
    for (int t = 0; t < c.taps; ++t) g.TapFromTop(GUIController::AREA_X + 150, ButtonMiddleFromTop(c.index));
    g.Frames(2);
    // A fresh scene: a new controller, and the panel hidden again.
    EXPECT_EQ(g.engine.SceneLoadCount(), loadsBefore + 1);
    EXPECT_FALSE(Panel(g).ShowGUI());
    EXPECT_EQ(g.CountSent("main_menu"), c.sendsMainMenu ? 1 : 0);
    c.check(g);
  }
}

// One press of ResetAllSaves only arms it: Escape and one stray click must not wipe a
// player's progress. The wipe needs a second press within three seconds of real time.
TEST(DebugPanel, ResetAllSavesWipesOnlyOnASecondPressWithinThreeSeconds) {
  const struct {
    const char* name;
    float gapSeconds;
    float timeScale;
    bool wiped;
  } cases[] = {
      {"one second apart", 1.0f, 1, true},
      {"three and a half seconds apart", 3.5f, 1, false},
      // Real time counts: with the game hidden (time scale 0) the arming still runs out.
      {"time stopped, four seconds apart", 4.0f, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneGame g({}, [](SettingsStore& s) { s.SetInt("Gold", 20001); });
    const int loadsBefore = g.engine.SceneLoadCount();
    g.Escape();
    g.Frames(3);
    g.TapFromTop(GUIController::AREA_X + 150, ButtonMiddleFromTop(0));
    EXPECT_TRUE(Panel(g).ResetArmed());
    EXPECT_EQ(g.engine.SceneLoadCount(), loadsBefore);
    EXPECT_EQ(g.Store().GetInt("Gold"), 20001);
    g.engine.GetTime().timeScale = c.timeScale;
    g.Seconds(c.gapSeconds);
    g.engine.GetTime().timeScale = 1;
    g.TapFromTop(GUIController::AREA_X + 150, ButtonMiddleFromTop(0));
    g.Frames(2);
    EXPECT_EQ(g.Store().HasKey("Gold"), !c.wiped);
    EXPECT_EQ(g.engine.SceneLoadCount(), loadsBefore + (c.wiped ? 1 : 0));
    // A press after the arming ran out arms it afresh.
    if (!c.wiped) {
      EXPECT_TRUE(Panel(g).ResetArmed());
    }
  }
}

TEST(DebugPanel, ATapBesideThePanelDoesNothing) {
  SceneGame g({}, [](SettingsStore& s) { s.SetInt("Gold", 7); });
  const int loadsBefore = g.engine.SceneLoadCount();
  g.Escape();
  g.Frames(3);
  g.TapFromTop(GUIController::AREA_X + 150, ButtonMiddleFromTop(5) + 200);
  EXPECT_EQ(g.engine.SceneLoadCount(), loadsBefore);
  EXPECT_EQ(g.Store().GetInt("Gold"), 7);
}

}  // namespace
}  // namespace fb::test
