// The level menu: the three kinds of round on one half, the level browser with its
// press-and-hold arrows, reward and choose button on the other.
#include <string>

#include "screens/menu_builder.h"
#include "screens/menu_palette.h"
#include "screens/menu_pictures.h"
#include "screens/menu_screen_context.h"
#include "screens/sub_menu.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "menus/level_menu_controller.h"
#include "menus/menu_controller.h"
#include "menus/menu_sounds.h"

namespace fb {

// Fills the two halves that SubMenu::Build lays out and writes the entities the controller needs
// into its fields. The screen comes back still inactive, as SubMenu::Build left it; the main
// menu's opener button activates it.
Entity* BuildLevelMenu(MenuScreenContext& c) {
  MenuBuilder& ui = c.ui;
  const MenuPictures& pics = MenuPictures::Get();
  // The kinds of round, and the browser with its arrows, reward and choose button.
  SubMenu sub = SubMenu::Build(c, "LevelMenu", "LEVELS", {{880, 680}}, {{1000, 720}});
  auto* lm = sub.screen->AddComponent<LevelMenuController>();
  Ref<LevelMenuController> lmRef = lm;
  Ref<MenuController> menuRef = &c.mainMenu;
  // SubMenu::Build has already put a listener on this button that plays the sound, hides the
  // screen and shows the main panel, so this one only tells the menu controller.
  sub.backButton->GetComponent<Button>()->onClick.AddListener([menuRef] {
    if (menuRef) menuRef->OnBackFromLevelSettingsButtonClicked();
  });

  // ---- Kinds of round ----
  struct Mode {
    const char* name;
    const char* caption;
    float y;
    void (LevelMenuController::*fn)();
    // Address of a controller field, which the loop fills with the entity it makes.
    Ref<Entity>* highlight;
    // Null for a kind of round without a cost label of its own; the loop then writes a hint in its
    // place.
    Ref<Entity>* cost;
  };
  // Rows sit 230 apart and a highlight is 200 tall, which leaves 30 between rows. The top one ends
  // at 230 + 100 = 330, inside the half's 340.
  const Mode modes[] = {
      {"Levels", "LEVELS", 230, &LevelMenuController::OnLevelButtonClicked, &lm->levelHighlight, nullptr},
      {"Idle", "IDLE", 0, &LevelMenuController::OnIdleButtonClicked, &lm->idleHighlight, &lm->idleLevelCost},
      {"Arena", "ARENA", -230, &LevelMenuController::OnArenaButtonClicked, &lm->arenaHighlight, &lm->arenaLevelCost}};
  for (const Mode& m : modes) {
    const std::string name = m.name;
    *m.highlight = ui.Panel(sub.first, name + "Highlight", palette::GOLD, {0.5f, 0.5f}, {860, 200}, {0, m.y}, 56);
    // Made after the highlight at the same centre, so it paints over it and leaves a gold rim 15
    // wide: 860 against 830, 200 against 170.
    Button* b = ui.MakeButton(sub.first, name + "Mode", "", palette::CARD_LIGHT, {0.5f, 0.5f}, {830, 170}, {0, m.y});
    ui.Label(&b->GetEntity(), name + "Caption", m.caption, 64, {0, 0.5f}, {500, 120}, {300, 0}, true, palette::TEXT,
             TextAlign::Left);
    // The click comes long after this function has returned, so the listener must hold a copy of
    // the method pointer and not a reference to the local table.
    auto fn = m.fn;
    b->onClick.AddListener([lmRef, fn, s = Ref<MenuSounds>(&c.sounds)] {
      if (s) s->PlayButtonSound();
      if (lmRef) ((*lmRef).*fn)();
    });
    if (m.cost) {
      ui.Picture(&b->GetEntity(), name + "Bolt", pics.bolt, {1, 0.5f}, {64, 64}, {-170, 0});
      *m.cost = ui.Label(&b->GetEntity(), name + "Cost", "", 56, {1, 0.5f}, {110, 100}, {-80, 0}, true,
                         palette::ENERGY, TextAlign::Left);
    } else {
      ui.Label(&b->GetEntity(), name + "Hint", "pick a level", 38, {1, 0.5f}, {300, 100}, {-180, 0}, false,
               palette::TEXT_DIM, TextAlign::Right);
    }
  }

  // ---- The browsed level ----
  // The browsed level and its reward belong to numbered levels only: both sit in the quest
  // panel, which the menu hides for the idle and arena modes.
  lm->questPanel = ui.Element(sub.second, "QuestPanel", {0.5f, 0.5f}, {800, 480}, {0, 95});
  // Only the browser and the reward hang under this entity. The arrows and the choose button are
  // children of the half itself, so hiding the quest panel does not hide them.
  Entity* quest = lm->questPanel.Get();
  Entity* browser = ui.Panel(quest, "LevelBrowser", palette::CARD, {0.5f, 0.5f}, {600, 260}, {0, 105}, 40);
  // The number, cost and best labels start empty; the controller gets their entities to fill in.
  lm->levelNumberText = ui.Label(browser, "LevelNumber", "", 80, {0.5f, 0.5f}, {560, 100}, {0, 62}, true);
  ui.Picture(browser, "LevelCostBolt", pics.bolt, {0.5f, 0.5f}, {56, 56}, {-40, -28});
  lm->levelCostText = ui.Label(browser, "LevelCostText", "", 52, {0.5f, 0.5f}, {140, 70}, {45, -28}, true,
                               palette::ENERGY, TextAlign::Left);
  lm->levelBestText = ui.Label(browser, "LevelBest", "", 38, {0.5f, 0.5f}, {560, 50}, {0, -93}, true, palette::GOLD);
  struct Arrow {
    const char* name;
    float x;
    // Points into the shared pictures, which live as long as the program, so the address stays
    // good.
    const std::shared_ptr<Texture>* picture;
    Ref<Entity>* slot;
    void (LevelMenuController::*down)();
    void (LevelMenuController::*up)();
  };
  const Arrow arrows[] = {
      {"NextArrow", 400, &pics.chevronRight, &lm->rightArrowButton, &LevelMenuController::OnNextPointerDown,
       &LevelMenuController::OnNextPointerUp},
      {"PreviousArrow", -400, &pics.chevronLeft, &lm->leftArrowButton, &LevelMenuController::OnPreviousPointerDown,
       &LevelMenuController::OnPreviousPointerUp}};
  for (const Arrow& a : arrows) {
    // The y of 200 is the browser's centre seen from the half: 95 for the quest panel plus 105
    // inside it. Sideways, 400 - 85 = 315 leaves 15 beyond the browser's edge at 300.
    Button* b = ui.MakeButton(sub.second, a.name, "", palette::ACCENT, {0.5f, 0.5f}, {170, 220}, {a.x, 200});
    ui.Picture(&b->GetEntity(), std::string(a.name) + "Picture", *a.picture, {0.5f, 0.5f}, {110, 110});
    auto down = a.down, up = a.up;
    // Press and release go to the controller separately, with no onClick listener, so that it can
    // tell how long an arrow is held.
    b->onPointerDown.AddListener([lmRef, down] {
      if (lmRef) ((*lmRef).*down)();
    });
    b->onPointerUp.AddListener([lmRef, up] {
      if (lmRef) ((*lmRef).*up)();
    });
    *a.slot = &b->GetEntity();
  }
  // Spans -40 to -190 in the quest panel, 15 below the browser, whose lower edge is 105 - 130 =
  // -25.
  Entity* reward = ui.Panel(quest, "Reward", palette::CARD, {0.5f, 0.5f}, {800, 150}, {0, -115}, 36);
  ui.Label(reward, "RewardLabel", "REWARD", 44, {0, 0.5f}, {260, 80}, {170, 0}, true, palette::TEXT_DIM,
           TextAlign::Left);
  ui.Picture(reward, "RewardCoin", pics.coin, {0.5f, 0.5f}, {60, 60}, {20, 0});
  lm->questPanelBaseNumberText = ui.Label(reward, "Base", "", 60, {0.5f, 0.5f}, {180, 90}, {150, 0}, true,
                                          palette::GOLD, TextAlign::Left);
  ui.Label(reward, "PlusMinus", "+/-", 40, {1, 0.5f}, {80, 80}, {-150, 0}, false, palette::TEXT_DIM);
  lm->questPanelVariationNumberText = ui.Label(reward, "Variation", "", 48, {1, 0.5f}, {100, 80}, {-60, 0}, true,
                                               palette::TEXT, TextAlign::Left);
  // Reaches down to -250 - 90 = -340, within the half's lower edge at -360.
  Button* choose = ui.MakeButton(sub.second, "ChooseLevel", "CHOOSE", palette::GO, {0.5f, 0.5f}, {600, 180},
                                 {0, -250}, 72);
  choose->onClick.AddListener([lmRef, s = Ref<MenuSounds>(&c.sounds)] {
    if (s) s->PlayButtonSound();
    if (lmRef) lmRef->OnChooseButtonClicked();
  });
  lm->chooseButton = &choose->GetEntity();
  return sub.screen;
}

}  // namespace fb
