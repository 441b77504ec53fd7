#include "screens/menu_screens.h"

#include <algorithm>
#include <memory>
#include <string>

#include "screens/audio_player_menu_sounds.h"
#include "screens/menu_builder.h"
#include "screens/menu_palette.h"
#include "screens/menu_pictures.h"
#include "screens/menu_screen_context.h"
#include "screens/sub_menu.h"
#include "fx/audio_player.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "swipe/swipe_to_attack_canvas_controller.h"
#include "fighter/stickman_general_controller.h"
#include "menus/layout_rules.h"
#include "menus/menu_controller.h"
#include "menus/screen_layout.h"

namespace fb {

namespace {

// The fighter as the main camera sees it, in reference pixels of a canvas at `pixelsPerUnit`:
// the menus and the prompt keep out of it. False while there is no fighter or no camera.
// The screen rectangle (reference pixels) of a fighter standing at `feet`: the body, the raised
// sword and the stamina bar over the head. False when any of it is behind the camera.
bool StandingFighterRect(const Camera& cam, glm::vec3 feet, float pixelsPerUnit, UiRect* out) {
  const glm::vec3 corners[] = {feet + glm::vec3(-0.6f, -0.2f, -0.4f), feet + glm::vec3(0.6f, -0.2f, 0.4f),
                               feet + glm::vec3(-0.6f, 2.3f, 0.4f), feet + glm::vec3(0.6f, 2.3f, -0.4f)};
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec3& c : corners) {
    const glm::vec3 p = cam.WorldToScreenPoint(c);
    if (p.z <= 0) return false;
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  *out = {lo / pixelsPerUnit, hi / pixelsPerUnit};
  return true;
}

bool FighterOnScreen(Engine& engine, GameController& gc, float pixelsPerUnit, UiRect* out) {
  Camera* cam = Camera::Main(engine);
  StickmanGeneralController* player = gc.Player();
  if (!cam || !player || pixelsPerUnit <= 0) return false;
  return StandingFighterRect(*cam, player->GetEntity().GetTransform().Position(), pixelsPerUnit, out);
}

}  // namespace

// Steady while the fighters play with their swords, so a menu does not breathe with every swing.
bool FightersOnScreen(Engine& engine, GameController& gc, float pixelsPerUnit, UiRect* out) {
  Camera* cam = Camera::Main(engine);
  StickmanGeneralController* player = gc.Player();
  if (!cam || !player || pixelsPerUnit <= 0) return false;
  bool any = false;
  auto add = [&](const StickmanGeneralController& f) {
    const glm::vec3 feet = f.GetEntity().GetTransform().Position();
    constexpr float REACH = 0.9f, DEPTH = 0.4f, TOP = 2.4f;
    const glm::vec3 corners[] = {feet + glm::vec3(-REACH, -0.2f, -DEPTH), feet + glm::vec3(REACH, -0.2f, DEPTH),
                                 feet + glm::vec3(-REACH, -0.2f, DEPTH),  feet + glm::vec3(REACH, -0.2f, -DEPTH),
                                 feet + glm::vec3(-REACH, TOP, DEPTH),    feet + glm::vec3(REACH, TOP, -DEPTH),
                                 feet + glm::vec3(-REACH, TOP, -DEPTH),   feet + glm::vec3(REACH, TOP, DEPTH)};
    for (const glm::vec3& c : corners) {
      const glm::vec3 p = cam->WorldToScreenPoint(c);
      if (p.z <= 0) continue;
      const glm::vec2 at = glm::vec2(p) / pixelsPerUnit;
      out->min = any ? glm::min(out->min, at) : at;
      out->max = any ? glm::max(out->max, at) : at;
      any = true;
    }
  };
  add(*player);
  if (LevelSettings* ls = gc.CurrentLevelSettings())
    for (const auto& enemy : ls->enemies)
      if (enemy) add(*enemy);
  return any;
}

namespace {

Entity* BuildPrompt(MenuBuilder& ui, GameController& gc) {
  const MenuPictures& pics = MenuPictures::Get();
  Entity* prompt = ui.Canvas("SwipeToAttackCanvas", 5);
  // The layout moves and scales the place; the pulse scales the button inside it.
  Entity* place = ui.Element(prompt, "PromptPlace", {0.5f, 0.5f}, {780, 400});
  Button* button = ui.MakeButton(place, "SwipeToAttackButton", "", palette::CARD, {0.5f, 0.5f}, {780, 400});
  // The prompt invites a swipe; it must not take the press itself, nor look disabled.
  button->interactable = false;
  button->disabledTint = Color::White();
  Entity* b = &button->GetEntity();
  ui.Picture(b, "SwipeHand", pics.swipeHand, {0.5f, 0.5f}, {320, 240}, {0, 60});
  ui.Label(b, "PromptText", "SWIPE TO ATTACK", 76, {0.5f, 0.5f}, {740, 110}, {0, -125}, true);
  auto* pulse = prompt->AddComponent<SwipeToAttackCanvasController>();
  pulse->swipeToAttackButton = b;
  // Below the fighter, or beside it when that leaves more room.
  Engine& engine = ui.GetEngine();
  Ref<GameController> gcRef = &gc;
  prompt->AddComponent<ScreenLayout>()->apply = [&engine, gcRef, place](const layout::LayoutFrame& f) {
    UiRect fighter;
    const bool seen = gcRef && FighterOnScreen(engine, *gcRef, f.pixelsPerUnit, &fighter);
    layout::AroundFigure(f.Whole(), seen ? &fighter : nullptr, nullptr, {place, {780, 400}, false}, f);
  };
  prompt->SetActive(false);
  return prompt;
}

// Gold, energy and the energy countdown in the header, beside the corner button.
Entity* BuildWallet(MenuBuilder& ui, Entity* canvas, GameController& gc) {
  const MenuPictures& pics = MenuPictures::Get();
  Entity* wallet = ui.Panel(canvas, "Wallet", palette::CARD, {1, 1}, layout::WALLET_SIZE, {}, 32);
  ui.Picture(wallet, "Coin", pics.coin, {0, 0.5f}, {60, 60}, {48, 44});
  gc.goldUpperRightCorner = ui.Label(wallet, "GoldUpperRightCorner", "", 58, {1, 0.5f}, {300, 80}, {-170, 44}, true,
                                     palette::GOLD, TextAlign::Right);
  ui.Picture(wallet, "Bolt", pics.bolt, {0, 0.5f}, {60, 60}, {48, -44});
  gc.energyUpperRightCorner = ui.Label(wallet, "EnergyUpperRightCorner", "", 46, {0, 0.5f}, {200, 70}, {184, -44},
                                       true, palette::ENERGY, TextAlign::Left);
  gc.energyTimerText = ui.Label(wallet, "EnergyTimerText", "", 34, {1, 0.5f}, {110, 70}, {-75, -44}, false,
                                palette::TEXT_DIM, TextAlign::Right);
  // The three figures share the card edge to edge: they keep their size at any text size.
  for (Entity* label : {gc.goldUpperRightCorner.Get(), gc.energyUpperRightCorner.Get(), gc.energyTimerText.Get()})
    if (Text* t = label ? label->GetComponent<Text>() : nullptr) t->keepsSize = true;
  MenuBuilder::Display(gc.goldUpperRightCorner.Get());
  MenuBuilder::Display(gc.energyUpperRightCorner.Get());
  return wallet;
}

}  // namespace

SubMenu SubMenu::Build(MenuScreenContext& c, const std::string& name, const std::string& title, Half firstHalf,
                       Half secondHalf, bool opaque) {
  MenuBuilder& ui = c.ui;
  Entity* screen = ui.Screen(c.canvas, name, opaque ? palette::SCREEN : Color::Clear());
  // First, so that it paints under everything else of the screen.
  Entity* backdrop = opaque ? nullptr : ui.Stretch(screen, name + "Backdrop");
  // The halves come before the header, so the header draws over anything that spills out of them.
  Entity* first = ui.Element(screen, name + "First", {0.5f, 0.5f}, firstHalf.size);
  Entity* second = ui.Element(screen, name + "Second", {0.5f, 0.5f}, secondHalf.size);
  Button* back = ui.MakeButton(screen, name + "Back", "", palette::CARD_LIGHT, {0, 0}, glm::vec2(layout::CORNER_BUTTON));
  back->isCancel = true;
  ui.Picture(&back->GetEntity(), "BackArrow", MenuPictures::Get().back, {0.5f, 0.5f}, {90, 90});
  Ref<Entity> s = screen, m = c.main;
  Ref<MenuSounds> sounds = &c.sounds;
  back->onClick.AddListener([s, m, sounds] {
    if (sounds) sounds->PlayButtonSound();
    if (s) s->SetActive(false);
    if (m) m->SetActive(true);
  });
  Entity* titleLabel = MenuBuilder::Display(
      ui.Label(screen, name + "Title", title, 68, {0, 0}, {420, 150}, {}, true, palette::TEXT, TextAlign::Left));
  const layout::Block a{first, firstHalf.size, firstHalf.controls}, b{second, secondHalf.size, secondHalf.controls};
  Entity* backEntity = &back->GetEntity();
  std::shared_ptr<Ref<Entity>> wallet = c.wallet;
  auto* layout = screen->AddComponent<ScreenLayout>();
  layout->apply = [a, b, backEntity, titleLabel, wallet](const layout::LayoutFrame& f) {
    // The header's pieces at the scale the blocks share, as far as the header has room for them.
    const float k =
        layout::LayOutUnderHeader(f, &a, b, [&](const UiRect& body) { return layout::SplitBest(body, a, b, f); });
    const layout::HeaderSlots h = layout::Header(f, k);
    layout::PlaceScaled(backEntity, h.corner, k);
    layout::PlaceScaled(titleLabel, h.title, k);
    if (wallet && *wallet) layout::PlaceScaled(wallet->Get(), h.wallet, k);
  };
  // The settings' TEXT SIZE would otherwise move itself from under the pointer that presses it;
  // its labels show the new size at once, the blocks take it at the next showing.
  layout->holdTextScaleWhileShown = true;
  screen->SetActive(false);
  return {screen, first, second, backEntity, backdrop};
}

MenuScreens BuildMenuScreens(Engine& e, GameController& gc, AudioPlayer& audio) {
  MenuScreens out;
  MenuBuilder ui(e);
  const MenuPictures& pics = MenuPictures::Get();
  auto* sounds = audio.GetEntity().AddComponent<AudioPlayerMenuSounds>();
  sounds->player = &audio;

  Entity* prompt = BuildPrompt(ui, gc);
  out.swipeToAttackCanvas = prompt;

  // ---- Main menu ----------------------------------------------------------------------------
  // Two blocks around the fighter: the title with the chosen round, and the buttons.
  Entity* canvas = ui.Canvas("MenuCanvas", 2);
  Entity* main = ui.Stretch(canvas, "MainPanel");
  // Compact enough that in an upright window both fit under the fighters at a thumb's size.
  constexpr glm::vec2 HERO_SIZE{1000, 350}, CONTROLS_SIZE{1010, 350};
  Entity* hero = ui.Element(main, "MainHero", {0.5f, 0.5f}, HERO_SIZE);
  Entity* controls = ui.Element(main, "MainControls", {0.5f, 0.5f}, CONTROLS_SIZE);
  // A dark copy just below keeps the white title readable over the clouds.
  MenuBuilder::Display(ui.Label(hero, "TitleShadow", "FROSTBLADE", 124, {0.5f, 0.5f}, {1000, 150}, {6, 92}, true,
                                Color(palette::TEXT_DARK.r, palette::TEXT_DARK.g, palette::TEXT_DARK.b, 0.75f)));
  MenuBuilder::Display(ui.Label(hero, "Title", "FROSTBLADE", 124, {0.5f, 0.5f}, {1000, 150}, {0, 100}, true));
  Entity* card = ui.Panel(hero, "LevelCard", palette::CARD, {0.5f, 0.5f}, {700, 170}, {0, -90}, 36);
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
  Button* start = ui.MakeButton(controls, "StartButton", "START", palette::GO, {0.5f, 0.5f}, {700, 170}, {0, -90}, 80);
  start->onClick.AddListener([menuRef, gcRef] {
    if (gcRef) gcRef->DeductEnergyOnStart();
    if (menuRef) menuRef->OnStartButtonClicked();
  });

  // The wallet every screen shows in its header, built last so that it draws over them all.
  auto wallet = std::make_shared<Ref<Entity>>();
  MenuScreenContext ctx{ui, gc, audio, *sounds, *menu, canvas, main, wallet};
  Entity* levelMenu = BuildLevelMenu(ctx);
  Entity* characterMenu = BuildCharacterMenu(ctx);
  Entity* settingsMenu = BuildSettingsMenu(ctx);
  Entity* statsMenu = BuildStatsMenu(ctx);

  struct Opener {
    const char* caption;
    Entity* target;
    float x;
  };
  // Four across the controls block, 14 apart.
  const Opener openers[] = {{"LEVELS", levelMenu, -381},
                            {"HEROES", characterMenu, -127},
                            {"SETTINGS", settingsMenu, 127},
                            {"STATS", statsMenu, 381}};
  for (const Opener& o : openers) {
    Button* b = ui.MakeButton(controls, std::string(o.caption) + "Button", o.caption, palette::ACCENT, {0.5f, 0.5f},
                              {240, 150}, {o.x, 100}, 44);
    Ref<Entity> t = o.target, m = main;
    b->onClick.AddListener([t, m, s = Ref<MenuSounds>(sounds)] {
      if (s) s->PlayButtonSound();
      if (m) m->SetActive(false);
      if (t) t->SetActive(true);
    });
  }
  // Leaving the game: the corner button where the sub-menus have their back button. The
  // program ends after this frame and the app-quit hooks save the progress.
  Button* quit = ui.MakeButton(main, "QuitButton", "QUIT", palette::CARD_LIGHT, {0, 0},
                               glm::vec2(layout::CORNER_BUTTON), {}, 40);
  quit->onClick.AddListener([&e, s = Ref<MenuSounds>(sounds)] {
    if (s) s->PlayButtonSound();
    e.RequestQuit();
  });
  const layout::Block heroBlock{hero, HERO_SIZE, false}, controlsBlock{controls, CONTROLS_SIZE, true};
  Entity* quitEntity = &quit->GetEntity();
  *wallet = BuildWallet(ui, canvas, gc);
  main->AddComponent<ScreenLayout>()->apply = [&e, gcRef, heroBlock, controlsBlock, quitEntity,
                                                wallet](const layout::LayoutFrame& f) {
    UiRect fighters;
    const bool seen = gcRef && FightersOnScreen(e, *gcRef, f.pixelsPerUnit, &fighters);
    const float k = layout::LayOutUnderHeader(f, &heroBlock, controlsBlock, [&](const UiRect& body) {
      return layout::AroundFigure(body, seen ? &fighters : nullptr, &heroBlock, controlsBlock, f);
    });
    const layout::HeaderSlots h = layout::Header(f, k);
    layout::PlaceScaled(quitEntity, h.corner, k);
    layout::PlaceScaled(wallet->Get(), h.wallet, k);
  };

  out.menuCanvas = canvas;
  out.mainPanel = main;
  out.levelMenu = levelMenu;
  out.characterMenu = characterMenu;
  out.settingsMenu = settingsMenu;
  out.statsMenu = statsMenu;
  return out;
}

}  // namespace fb
