/*
 * Builds the swipe prompt and the menu canvas out of code and wires their buttons. The main panel
 * and the sub-menus are separate screens on one canvas: an opener button hides the main panel and
 * shows a sub-menu, and that screen's back button does the reverse. SubMenu::Build makes the frame
 * with the header. Button callbacks hold Refs and test them before use, since they run long after
 * the building is done.
 */
#include "content/menu_screens.h"

#include <string>

#include "content/audio_player_menu_sounds.h"
#include "content/menu_builder.h"
#include "content/menu_palette.h"
#include "content/menu_pictures.h"
#include "content/menu_screen_context.h"
#include "content/sub_menu.h"
#include "fx/audio_player.h"
#include "game/game_controller.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "swipe/swipe_to_attack_canvas_controller.h"
#include "ui/menu_controller.h"
#include "ui/orientation_split.h"

namespace fb {

namespace {

Entity* BuildPrompt(MenuBuilder& ui) {
  const MenuPictures& pics = MenuPictures::Get();
  Entity* prompt = ui.Canvas("SwipeToAttackCanvas", 5);
  // Below the player in portrait, beside the arena in landscape.
  Entity* spare = ui.Stretch(prompt, "PromptSpare");
  // The spare half stays empty. It only takes up the split's first share, so that the button lands
  // in the second.
  Entity* place = ui.Stretch(prompt, "PromptPlace");
  auto* split = prompt->AddComponent<OrientationSplit>();
  split->first = spare;
  split->second = place;
  Button* button = ui.MakeButton(place, "SwipeToAttackButton", "", palette::CARD, {0.5f, 0}, {780, 400}, {0, 290});
  // The prompt invites a swipe; it must not take the press itself, nor look disabled.
  button->interactable = false;
  button->disabledTint = Color::White();
  Entity* b = &button->GetEntity();
  ui.Picture(b, "SwipeHand", pics.swipeHand, {0.5f, 0.5f}, {320, 240}, {0, 60});
  ui.Label(b, "PromptText", "SWIPE TO ATTACK", 76, {0.5f, 0.5f}, {740, 110}, {0, -125}, true);
  auto* pulse = prompt->AddComponent<SwipeToAttackCanvasController>();
  pulse->swipeToAttackButton = b;
  prompt->SetActive(false);
  return prompt;
}

// Gold, energy and the energy countdown in the upper right corner.
void BuildWallet(MenuBuilder& ui, Entity* canvas, GameController& gc) {
  const MenuPictures& pics = MenuPictures::Get();
  Entity* wallet = ui.Panel(canvas, "Wallet", palette::CARD, {1, 1}, {400, 190}, {-220, -115}, 32);
  ui.Picture(wallet, "Coin", pics.coin, {0, 0.5f}, {60, 60}, {48, 44});
  // The labels start with empty text. Assigning them to gc replaces the labels it pointed to
  // before, so later updates through these fields reach the wallet.
  gc.goldUpperRightCorner = ui.Label(wallet, "GoldUpperRightCorner", "", 58, {1, 0.5f}, {300, 80}, {-170, 44}, true,
                                     palette::GOLD, TextAlign::Right);
  ui.Picture(wallet, "Bolt", pics.bolt, {0, 0.5f}, {60, 60}, {48, -44});
  gc.energyUpperRightCorner = ui.Label(wallet, "EnergyUpperRightCorner", "", 46, {0, 0.5f}, {200, 70}, {184, -44},
                                       true, palette::ENERGY, TextAlign::Left);
  gc.energyTimerText = ui.Label(wallet, "EnergyTimerText", "", 34, {1, 0.5f}, {110, 70}, {-75, -44}, false,
                                palette::TEXT_DIM, TextAlign::Right);
}

}  // namespace

// Needs c.canvas and c.main to be built already. The screen is returned hidden, together with its
// two halves to fill and its back button; with opaque false the background is clear and what lies
// behind shows through.
SubMenu SubMenu::Build(MenuScreenContext& c, const std::string& name, const std::string& title, bool opaque) {
  MenuBuilder& ui = c.ui;
  Entity* screen = ui.Screen(c.canvas, name, opaque ? palette::SCREEN : Color::Clear());
  // The halves come first, so the header draws over anything that spills out of them.
  Entity* first = ui.Stretch(screen, name + "First");
  Entity* second = ui.Stretch(screen, name + "Second");
  Button* back = ui.MakeButton(screen, name + "Back", "", palette::CARD_LIGHT, {0, 1}, {150, 150}, {115, -115});
  ui.Picture(&back->GetEntity(), "BackArrow", MenuPictures::Get().back, {0.5f, 0.5f}, {90, 90});
  Ref<Entity> s = screen, m = c.main;
  Ref<MenuSounds> sounds = &c.sounds;
  back->onClick.AddListener([s, m, sounds] {
    if (sounds) sounds->PlayButtonSound();
    if (s) s->SetActive(false);
    if (m) m->SetActive(true);
  });
  ui.Label(screen, name + "Title", title, 64, {0, 1}, {420, 150}, {430, -115}, true, palette::TEXT, TextAlign::Left);
  auto* split = screen->AddComponent<OrientationSplit>();
  split->first = first;
  split->second = second;
  // Keeps both halves below the back button and the title, which belong to the screen itself and
  // not to either half.
  split->topInset = MENU_HEADER_HEIGHT;
  screen->SetActive(false);
  return {screen, first, second, &back->GetEntity()};
}

MenuScreens BuildMenuScreens(Engine& e, GameController& gc, AudioPlayer& audio) {
  MenuScreens out;
  MenuBuilder ui(e);
  const MenuPictures& pics = MenuPictures::Get();
  // The menus play sounds through MenuSounds. This component passes them on to the audio player
  // and sits on the same entity as the player it points to.
  auto* sounds = audio.GetEntity().AddComponent<AudioPlayerMenuSounds>();
  sounds->player = &audio;

  Entity* prompt = BuildPrompt(ui);
  out.swipeToAttackCanvas = prompt;

  // ---- Main menu ----------------------------------------------------------------------------
  Entity* canvas = ui.Canvas("MenuCanvas", 2);
  Entity* main = ui.Stretch(canvas, "MainPanel");
  Entity* top = ui.Stretch(main, "MainTop");
  Entity* bottom = ui.Stretch(main, "MainBottom");
  auto* split = main->AddComponent<OrientationSplit>();
  split->first = top;
  split->second = bottom;
  split->topInset = 0;
  // A dark copy just below keeps the white title readable over the clouds.
  ui.Label(top, "TitleShadow", "FROSTBLADE", 130, {0.5f, 1}, {1000, 180}, {6, -338}, true,
           Color(palette::TEXT_DARK.r, palette::TEXT_DARK.g, palette::TEXT_DARK.b, 0.75f));
  // Added after its shadow so that it draws on top. The shadow sits 6 to the right and 8 lower, at
  // -338 against -330.
  ui.Label(top, "Title", "FROSTBLADE", 130, {0.5f, 1}, {1000, 180}, {0, -330}, true);
  Entity* card = ui.Panel(top, "LevelCard", palette::CARD, {0.5f, 1}, {700, 200}, {0, -560}, 36);
  Entity* levelName = ui.Label(card, "LevelName", "", 76, {0, 0.5f}, {420, 120}, {250, 0}, true, palette::TEXT,
                               TextAlign::Left);
  ui.Picture(card, "LevelCostBolt", pics.bolt, {1, 0.5f}, {72, 72}, {-190, 0});
  Entity* levelCost = ui.Label(card, "LevelCost", "", 64, {1, 0.5f}, {130, 100}, {-85, 0}, true, palette::ENERGY,
                               TextAlign::Left);

  auto* menu = canvas->AddComponent<MenuController>();
  menu->menuCanvas = canvas;
  menu->swipeToAttackCanvas = prompt;
  menu->audioPlayer = sounds;
  menu->levelName = levelName;
  menu->levelCost = levelCost;
  Ref<MenuController> menuRef = menu;
  Ref<GameController> gcRef = &gc;
  Button* start = ui.MakeButton(bottom, "StartButton", "START", palette::GO, {0.5f, 0}, {700, 200}, {0, 230}, 84);
  // The energy is deducted before the menu reacts to the start. Each step is skipped if its object
  // is gone.
  start->onClick.AddListener([menuRef, gcRef] {
    if (gcRef) gcRef->DeductEnergyOnStart();
    if (menuRef) menuRef->OnStartButtonClicked();
  });

  // The context is a local, so callbacks made by the screen builders must copy the Refs they need
  // out of it, as SubMenu::Build does, and not keep a reference to it.
  MenuScreenContext ctx{ui, gc, audio, *sounds, *menu, canvas, main};
  Entity* levelMenu = BuildLevelMenu(ctx);
  Entity* characterMenu = BuildCharacterMenu(ctx);
  Entity* settingsMenu = BuildSettingsMenu(ctx);

  struct Opener {
    const char* caption;
    Entity* target;
    float x;
  };
  // The centres are 345 apart and the buttons 320 wide, which leaves gaps of 25 and makes the row
  // 2 * 345 + 320 = 1010 wide. The sub-menus must exist by now, as the targets are stored here.
  const Opener openers[] = {{"LEVELS", levelMenu, -345}, {"HEROES", characterMenu, 0}, {"SETTINGS", settingsMenu, 345}};
  for (const Opener& o : openers) {
    Button* b = ui.MakeButton(bottom, std::string(o.caption) + "Button", o.caption, palette::ACCENT, {0.5f, 0},
                              {320, 160}, {o.x, 490}, 50);
    Ref<Entity> t = o.target, m = main;
    // Captures by value, because o and the loop's locals are gone by the time a button is pressed.
    b->onClick.AddListener([t, m, s = Ref<MenuSounds>(sounds)] {
      if (s) s->PlayButtonSound();
      if (m) m->SetActive(false);
      if (t) t->SetActive(true);
    });
  }
  // The wallet hangs on the canvas, not on the main panel, so it stays visible when an opener
  // hides that panel. Being built after the sub-menus, it also draws over their backgrounds.
  BuildWallet(ui, canvas, gc);

  out.menuCanvas = canvas;
  out.mainPanel = main;
  out.levelMenu = levelMenu;
  out.characterMenu = characterMenu;
  out.settingsMenu = settingsMenu;
  return out;
}

}  // namespace fb
