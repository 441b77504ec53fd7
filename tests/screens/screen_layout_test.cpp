// Every screen of the game laid out on a table of window shapes and sizes, from 9:21 portrait
// to 21:9 landscape and 480x480 to 3840x2160 (HiDPI windows are their drawable pixels): every
// visible widget lies inside the window, no two controls that take a press overlap, none lies
// under the debug panel's buttons (which Escape may open over any screen) and the main menu
// leaves the fighter in view. Screens are reached through their controllers, as their buttons
// would, and the widgets are read from the UI's own layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fighter/stickman_general_controller.h"
#include "game/level_settings.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui_host.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_module.h"
#include "support/scene_fixture.h"
#include "menus/character_menu_controller.h"
#include "menus/debug_panel_gui_controller.h"
#include "menus/idle_and_arena_overlay_controller.h"
#include "menus/layout_rules.h"
#include "menus/level_menu_controller.h"
#include "menus/menu_controller.h"

namespace fb::test {
namespace {

struct WindowCase {
  const char* name;
  glm::ivec2 pixels;
};

// Drawable pixels: a HiDPI window of WxH points at scale 2 has 2W x 2H of them.
const WindowCase WINDOWS[] = {
    {"480x480 smallest square", {480, 480}},     {"540x1170 phone portrait", {540, 1170}},
    {"1170x540 phone landscape", {1170, 540}},  {"480x1120 9:21", {480, 1120}},
    {"1120x480 21:9 small", {1120, 480}},       {"2520x1080 21:9", {2520, 1080}},
    {"1600x900 16:9", {1600, 900}},              {"1920x1080 16:9", {1920, 1080}},
    {"1024x768 4:3", {1024, 768}},               {"768x1024 3:4", {768, 1024}},
    {"1000x1000 1:1", {1000, 1000}},             {"1280x800 16:10", {1280, 800}},
    {"2560x1600 16:10 at HiDPI 2x", {2560, 1600}}, {"3840x2160 4K", {3840, 2160}},
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

struct Widget {
  std::string name;
  UiRect rect;  // screen pixels, y up
  bool control;
};

// What the player sees and can press: every element drawn on an active screen-space canvas,
// and of those the controls that a press reaches (topmost at their middle).
std::vector<Widget> VisibleWidgets(Engine& engine) {
  std::vector<Widget> out;
  UiModule& ui = *engine.GetModule<UiModule>();
  std::function<void(const Entity&, const UiNode&)> walk = [&](const Entity& e, const UiNode& node) {
    if (node.alpha <= 0) return;
    for (auto& c : e.Components()) {
      auto* el = dynamic_cast<UiElement*>(c.get());
      if (!el || !el->IsActiveAndEnabled()) continue;
      const UiRect r = node.Screen();
      bool drawn = true;
      if (auto* img = dynamic_cast<Image*>(el)) drawn = img->color.a > 0 || img->texture;
      if (auto* t = dynamic_cast<Text*>(el)) drawn = !t->text.empty();
      auto* s = dynamic_cast<Selectable*>(el);
      const bool control = s && s->interactable && node.interactable && ui.TopmostAt(r.Center()) == el;
      if (drawn || control) out.push_back({e.Name(), r, control});
    }
    for (Entity* ch : e.Children())
      if (ch->IsAlive() && ch->ActiveSelf()) walk(*ch, ui_layout::Child(node, *ch));
  };
  for (auto& e : engine.Entities()) {
    auto* canvas = e->GetComponent<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRoot() ||
        canvas->renderMode != CanvasRenderMode::ScreenSpace)
      continue;
    UiNode root;
    if (ui.Node(*e, &root)) walk(*e, root);
  }
  return out;
}

// A rectangle from the top-left (the debug GUI's frame) to y up.
UiRect FromTop(const UiRect& r, float screenHeight) {
  return {{r.min.x, screenHeight - r.max.y}, {r.max.x, screenHeight - r.min.y}};
}

struct Screens : SceneGame {
  explicit Screens(glm::ivec2 pixels, std::function<void(SettingsStore&)> prepare = {}, AppOptions opt = {})
      : SceneGame(opt, std::move(prepare), {}, pixels) {
    Frames(2);
  }
  Entity* Under(Entity* e, const std::string& name) {
    if (!e) return nullptr;
    if (e->Name() == name) return e;
    for (Entity* ch : e->Children())
      if (Entity* f = Under(ch, name)) return f;
    return nullptr;
  }
  Entity* Menu(const std::string& name) {
    for (auto& e : engine.Entities())
      if (e->Name() == name) return e.get();
    return nullptr;
  }
  void Open(const std::string& screen) {
    Menu("MainPanel")->SetActive(false);
    Menu(screen)->SetActive(true);
    Frames(2);
  }
  void Close(const std::string& screen) {
    Menu(screen)->SetActive(false);
    Menu("MainPanel")->SetActive(true);
    Frames(2);
  }

  // Where the main camera shows the bones of every fighter on the stage, the player's and
  // the enemies', in screen pixels.
  std::vector<glm::vec2> FighterBones() {
    std::vector<glm::vec2> out;
    std::vector<StickmanGeneralController*> fighters{Gc().Player()};
    if (LevelSettings* ls = Gc().CurrentLevelSettings())
      for (const auto& e : ls->enemies)
        if (e) fighters.push_back(e.Get());
    const Camera& cam = *Camera::Main(engine);
    std::function<void(const Entity&)> walk = [&](const Entity& e) {
      const glm::vec3 p = cam.WorldToScreenPoint(e.GetTransform().Position());
      if (p.z > 0) out.emplace_back(p);
      for (const Entity* ch : e.Children()) walk(*ch);
    };
    for (StickmanGeneralController* f : fighters)
      if (f && f->armature) walk(*f->armature);
    return out;
  }

  // The pieces of a screen that are drawn at one scale: its blocks and its header's pieces.
  // Where a larger text size leaves the header no room to grow with the blocks, it may stay smaller.
  void CheckOneScale(const std::vector<std::string>& blocks, const std::vector<std::string>& header, bool exact) {
    float blockScale = -1;
    for (const std::string& name : blocks) {
      const float s = Menu(name)->GetTransform().LocalScale().x;
      if (blockScale < 0) blockScale = s;
      EXPECT_NEAR(s, blockScale, 1e-3f) << name << " is drawn at another scale than " << blocks.front();
    }
    for (const std::string& name : header) {
      const float s = Menu(name)->GetTransform().LocalScale().x;
      if (exact) {
        EXPECT_NEAR(s, blockScale, 1e-3f) << name << " is drawn at another scale than the blocks";
      } else {
        EXPECT_LE(s, blockScale + 1e-3f) << name << " is drawn larger than the blocks";
      }
    }
  }

  // The main menu's buttons are large enough to hit and read: 45 pixels tall, near a thumb's
  // 48, where the window's shorter side has 1000 or more, and the same share of a smaller one.
  void CheckMainButtonsReadable() {
    const glm::vec2 w = engine.screenSize;
    const float least = 0.045f * std::min(1000.0f, std::min(w.x, w.y));
    for (const char* name : {"LEVELSButton", "HEROESButton", "SETTINGSButton", "STATSButton", "StartButton"}) {
      bool seen = false;
      for (const Widget& b : VisibleWidgets(engine)) {
        if (b.name != name || !b.control) continue;
        seen = true;
        EXPECT_GE(b.rect.Height(), least) << name << " is drawn " << b.rect.Height() << " pixels tall";
      }
      EXPECT_TRUE(seen) << name << " is not on the main menu";
    }
  }

  // Checks the screen as it is now; `what` names it in failures.
  void Check(const std::string& what, bool keepsFighterInView = false) {
    SCOPED_TRACE(what);
    const glm::vec2 w = engine.screenSize;
    const std::vector<Widget> widgets = VisibleWidgets(engine);
    ASSERT_FALSE(widgets.empty());
    const UiRect panel = FromTop(GUIController::PanelFootprint(glm::ivec2(w)), w.y);
    std::vector<glm::vec2> bones;
    if (keepsFighterInView) bones = FighterBones();
    constexpr float SLACK = 0.5f;  // rounding of the layout's arithmetic
    for (size_t i = 0; i < widgets.size(); ++i) {
      const Widget& a = widgets[i];
      EXPECT_TRUE(a.rect.min.x >= -SLACK && a.rect.min.y >= -SLACK && a.rect.max.x <= w.x + SLACK &&
                  a.rect.max.y <= w.y + SLACK)
          << a.name << " leaves the window: (" << a.rect.min.x << ", " << a.rect.min.y << ")-(" << a.rect.max.x
          << ", " << a.rect.max.y << ")";
      // Full-window backdrops and shades aside, nothing covers the fighter on the main menu.
      const bool fullWindow = a.rect.Width() >= w.x - 1 && a.rect.Height() >= w.y - 1;
      if (keepsFighterInView && !fullWindow) {
        int covered = 0;
        for (const glm::vec2 b : bones) covered += a.rect.Contains(b);
        EXPECT_EQ(covered, 0) << a.name << " covers bones of the fighters on the stage";
      }
      if (!a.control) continue;
      EXPECT_FALSE(layout::Overlaps(a.rect, panel)) << a.name << " lies under the debug panel";
      for (size_t j = i + 1; j < widgets.size(); ++j) {
        if (widgets[j].control) {
          EXPECT_FALSE(layout::Overlaps(a.rect, widgets[j].rect)) << a.name << " overlaps " << widgets[j].name;
        }
      }
    }
  }
};

// Gold for a purchase, a character owned, one for sale and the rest locked, and three levels
// open with the middle one chosen, so both level arrows show.
void Progress(SettingsStore& s) {
  s.SetInt("Gold", 20001);
  s.SetInt("MaxAvailableLevel", 3);
  s.SetInt("CurrentLevel", 1);
  s.SetInt("CharacterSold_1", 1);
  s.SetInt("CharacterAvailableForSale_2", 1);
}

class ScreenLayoutTest : public ::testing::TestWithParam<WindowCase> {};

// Every text size the settings offer: the blocks grow with it as far as the window has room.
constexpr int TEXT_SIZES[] = {100, 125, 150};

TEST_P(ScreenLayoutTest, MenusFitAndKeepTheirControlsApart) {
  for (int size : TEXT_SIZES) {
  SCOPED_TRACE("text size " + std::to_string(size) + " %");
  Screens g(GetParam().pixels, [size](SettingsStore& s) {
    Progress(s);
    s.SetInt("FB_TextSize", size);
  });
  g.Check("main menu", true);
  g.CheckOneScale({"MainHero", "MainControls"}, {"QuitButton", "Wallet"}, size == 100);

  g.Open("LevelMenu");
  auto oneScale = [&](const std::string& m) {
    g.CheckOneScale({m + "First", m + "Second"}, {m + "Back", m + "Title", "Wallet"}, size == 100);
  };
  oneScale("LevelMenu");
  auto& lm = *g.Menu("LevelMenu")->GetComponent<LevelMenuController>();
  g.Check("levels, a numbered level with both arrows");
  lm.OnIdleButtonClicked();
  g.Frames(1);
  g.Check("levels, idle");
  lm.OnArenaButtonClicked();
  g.Frames(1);
  g.Check("levels, arena");
  g.Close("LevelMenu");

  g.Open("CharacterMenu");
  oneScale("CharacterMenu");
  auto& cm = *g.Menu("CharacterMenu")->GetComponent<CharacterMenuController>();
  const struct {
    int index;
    const char* state;
  } heroes[] = {{0, "heroes, the one in use"}, {1, "heroes, an owned one to choose"}, {2, "heroes, one for sale"}};
  for (const auto& h : heroes) {
    cm.OnCharacterIconClicked(h.index);
    g.Frames(2);
    g.Check(h.state);
  }
  g.Close("CharacterMenu");

  g.Open("SettingsMenu");
  oneScale("SettingsMenu");
  g.Check("settings");
  g.Close("SettingsMenu");

  g.Open("StatsMenu");
  oneScale("StatsMenu");
  g.Check("stats");
  g.Close("StatsMenu");

  g.Menu("MenuCanvas")->GetComponent<MenuController>()->OnStartButtonClicked();
  g.Frames(2);
  g.Check("swipe prompt");
  }
}

// The stage behind the main menu differs from level to level (one enemy close by, two far
// apart): on each, the buttons stay large enough to hit and read, and off every fighter.
TEST_P(ScreenLayoutTest, TheMainMenusButtonsStayReadableOnEveryStage) {
  for (int level : {0, 1, 2, 3}) {
    SCOPED_TRACE("level index " + std::to_string(level));
    Screens g(GetParam().pixels, [level](SettingsStore& s) {
      s.SetInt("MaxAvailableLevel", 3);
      s.SetInt("CurrentLevel", level);
    });
    g.Check("main menu", true);
    g.CheckMainButtonsReadable();
  }
}

TEST_P(ScreenLayoutTest, TheRoundsScreensFitAndKeepTheirControlsApart) {
  for (int size : TEXT_SIZES) {
  SCOPED_TRACE("text size " + std::to_string(size) + " %");
  AppOptions arena;
  arena.arena = true;
  arena.start = true;  // the menu gives way to the prompt, and the first swipe to the round
  Screens g(GetParam().pixels, [size](SettingsStore& s) {
    Progress(s);
    s.SetInt("FB_TextSize", size);
  }, arena);
  g.Gc().SetGameActive();
  g.Frames(2);
  g.Check("overlay");
  auto* overlay = g.Gc().IdleAndArenaOverlayCanvas->GetComponent<IdleAndArenaOverlayController>();
  overlay->OnMenuButtonClick();
  g.Frames(2);
  g.Check("overlay's menu");
  overlay->OnResumeButtonClick();

  const struct {
    bool win, typeNormal;
    const char* name;
  } panels[] = {{true, true, "a won level's panel"}, {false, true, "a lost level's panel"},
                {true, false, "the idle and arena panel"}};
  for (const auto& p : panels) {
    g.Gc().IdleAndArenaOverlayCanvas->SetActive(false);
    g.Gc().CurrentGameState = GameController::GameState::End;
    g.Gc().Endgame(p.win, p.typeNormal);
    g.Seconds(1.5f);  // the panel's bounce has ended
    g.Check(p.name);
    g.Gc().engameCanvas->SetActive(false);
  }
  }
}

// The hint to go after an enemy, shown over a numbered round whose enemy stands off from a
// player who does nothing: inside the window and off every fighter, at every text size.
TEST_P(ScreenLayoutTest, TheStandoffHintCoversNoFighter) {
  for (int size : TEXT_SIZES) {
    SCOPED_TRACE("text size " + std::to_string(size) + " %");
    AppOptions level;
    level.level = 0;
    level.start = true;
    Screens g(GetParam().pixels, [size](SettingsStore& s) { s.SetInt("FB_TextSize", size); }, level);
    for (const auto& e : g.Gc().CurrentLevelSettings()->enemies) {
      e->globalStrategy = StickmanGeneralController::EnemyAttackStrategy::Still;
      e->SetCurrentStrategy(e->globalStrategy);
    }
    g.Gc().SetGameActive();
    g.Seconds(GameController::STANDOFF_HINT_SECONDS + 1);
    ASSERT_TRUE(g.Gc().StandoffHintShown());
    g.Check("stand-off hint", true);
  }
}

// The keep-out the menus avoid is where the panel really draws, in every window: its buttons
// (ResetAllSaves armed, with its longer caption) and its frame rate.
TEST_P(ScreenLayoutTest, TheDebugPanelLiesInsideTheWindowWhereTheMenusKeepClear) {
  Screens g(GetParam().pixels);
  g.Escape();
  g.Frames(3);
  const GuiHost::DebugState& drawn = g.engine.GetModule<UiModule>()->Gui().debug;
  ASSERT_EQ(drawn.buttons.size(), static_cast<size_t>(GUIController::BUTTON_COUNT));
  // Arm the wipe: a press on ResetAllSaves (pixels from the top-left, the pointer's y is up).
  const glm::vec2 reset = drawn.buttons[0].Center();
  const glm::vec2 p{reset.x, static_cast<float>(g.engine.screenSize.y) - reset.y};
  g.engine.GetInput().QueuePointerMove(p);
  g.Frames(1);
  g.engine.GetInput().QueuePointerDown(p);
  g.Frames(2);
  g.engine.GetInput().QueuePointerUp(p);
  g.Frames(2);
  ASSERT_EQ(drawn.widgets.size(), static_cast<size_t>(GUIController::BUTTON_COUNT + 1));
  const UiRect footprint = GUIController::PanelFootprint(g.engine.screenSize);
  const glm::vec2 window(g.engine.screenSize);
  for (const UiRect& b : drawn.widgets) {
    EXPECT_GE(b.min.x, footprint.min.x);
    EXPECT_GE(b.min.y, footprint.min.y);
    EXPECT_LE(b.max.x, footprint.max.x);
    EXPECT_LE(b.max.y, footprint.max.y);
    EXPECT_LE(footprint.max.x, window.x);
    EXPECT_LE(footprint.max.y, window.y);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest, ::testing::ValuesIn(WINDOWS),
                         [](const ::testing::TestParamInfo<WindowCase>& i) {
                           return "W" + std::to_string(i.param.pixels.x) + "x" + std::to_string(i.param.pixels.y);
                         });

}  // namespace
}  // namespace fb::test
