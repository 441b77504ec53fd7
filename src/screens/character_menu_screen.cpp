// The character menu: the show figure on its stage with the six stat bars on one half, the
// ten portraits with their locks and prices and the choose and buy buttons on the other.
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "screens/menu_builder.h"
#include "screens/menu_palette.h"
#include "screens/menu_pictures.h"
#include "screens/menu_screen_context.h"
#include "screens/menu_screens.h"
#include "world/character_prices.h"
#include "world/scene_layers.h"
#include "world/stickman_look.h"
#include "screens/stickman_showcase.h"
#include "world/stickman_templates.h"
#include "screens/sub_menu.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "menus/character_menu_controller.h"
#include "menus/character_selection_marks.h"
#include "menus/menu_sounds.h"
#include "menus/stage_viewport.h"

namespace fb {

namespace {

// The show figure stands far below the arena, on its own layer.
constexpr glm::vec3 STAGE_POSITION{0, -200, 0};

void SetLayerRecursively(Entity& e, int layer) {
  e.SetLayer(layer);
  for (Entity* ch : e.Children()) SetLayerRecursively(*ch, layer);
}

Camera* AddCamera(Engine& engine, Entity* parent, const std::string& name, float depth, CameraClear clear, Color bg,
                  uint32_t mask) {
  Entity* x = engine.CreateEntity(name, parent);
  x->SetLayer(SHOWCASE_LAYER);
  Camera* cam = x->AddComponent<Camera>();
  cam->depth = depth;
  cam->clearFlags = clear;
  cam->backgroundColor = bg;
  cam->cullingMask = mask;
  return cam;
}

}  // namespace

Entity* BuildCharacterMenu(MenuScreenContext& c) {
  MenuBuilder& ui = c.ui;
  Engine& engine = ui.GetEngine();
  const MenuPictures& pics = MenuPictures::Get();
  // The stage is a window in the menu: the screen itself is left clear, the stage camera paints
  // the window and four wide panels around the window paint the rest.
  // The stage with the stats (nothing to press), and the portraits with choose and buy.
  SubMenu sub = SubMenu::Build(c, "CharacterMenu", "HEROES", {{1060, 820}, false}, {{1020, 860}}, false);
  auto* cm = sub.screen->AddComponent<CharacterMenuController>();
  Ref<CharacterMenuController> cmRef = cm;
  cm->audioPlayer = &c.sounds;
  cm->prices = CHARACTER_PRICES;

  Camera* stageCamera = AddCamera(engine, sub.screen, "CharacterStageCamera", 11, CameraClear::SolidColor,
                                  palette::STAGE, 1u << SHOWCASE_LAYER);
  // Sharp at any render scale, and far enough back that the whole blade stays in the window.
  stageCamera->fullResolution = true;
  stageCamera->fieldOfView = 54;
  stageCamera->GetTransform().SetPosition(STAGE_POSITION + glm::vec3(0, 1.9f, -5.0f));
  stageCamera->GetTransform().SetRotation(glm::angleAxis(glm::radians(2.0f), glm::vec3(1, 0, 0)));
  // Facing the camera.
  Entity* figure = engine.Instantiate(ShowFigureTemplate(), STAGE_POSITION,
                                      glm::angleAxis(glm::radians(200.0f), glm::vec3(0, 1, 0)), sub.screen);
  SetLayerRecursively(*figure, SHOWCASE_LAYER);
  auto* showcase = sub.screen->AddComponent<StickmanShowcase>();
  showcase->stickman = figure->GetComponent<StickmanGeneralController>();
  cm->showStickman = showcase;

  // ---- Stage and stats ----
  // The stage camera paints the window; the frame only rims it.
  Entity* frame = ui.Element(sub.first, "StageFrame", {0.5f, 0.5f}, {470, 790}, {-285, 0});
  Entity* stage = ui.Element(frame, "Stage", {0.5f, 0.5f}, {440, 760});
  auto* viewport = sub.screen->AddComponent<StageViewport>();
  viewport->stage = stage;
  viewport->camera = stageCamera;
  struct Rim {
    const char* name;
    glm::vec2 anchor, size, pos;
  };
  const Rim rims[] = {{"RimTop", {0.5f, 1}, {470, 15}, {0, -7.5f}},
                      {"RimBottom", {0.5f, 0}, {470, 15}, {0, 7.5f}},
                      {"RimLeft", {0, 0.5f}, {15, 790}, {7.5f, 0}},
                      {"RimRight", {1, 0.5f}, {15, 790}, {-7.5f, 0}}};
  for (const Rim& r : rims) ui.Panel(frame, r.name, palette::CARD_LIGHT, r.anchor, r.size, r.pos, 0);
  // The backdrop around the stage: four panels that the viewport keeps between the stage and
  // the window's edges.
  const Color backdrop(palette::SCREEN.r, palette::SCREEN.g, palette::SCREEN.b, 1);
  const char* maskNames[4] = {"MaskAbove", "MaskBelow", "MaskLeft", "MaskRight"};
  for (int i = 0; i < 4; ++i)
    viewport->masks[i] = ui.Panel(sub.backdrop, maskNames[i], backdrop, {0, 0}, {0, 0}, {0, 0}, 0);
  struct Stat {
    const char* caption;
    Ref<Entity>* bar;
  };
  const Stat stats[] = {{"RANGE", &cm->range},         {"STABILITY", &cm->stability}, {"MOVE SPEED", &cm->moveSpeed},
                        {"ATTACK SPEED", &cm->attackSpeed}, {"STAMINA", &cm->stamina},     {"AREA IMPULSE", &cm->areaImpulse}};
  for (int i = 0; i < 6; ++i) {
    const float y = 330.0f - 132.0f * i;
    ui.Label(sub.first, std::string("Stat") + stats[i].caption, stats[i].caption, 38, {0.5f, 0.5f}, {460, 56},
             {250, y + 30}, true, palette::TEXT_DIM, TextAlign::Left);
    *stats[i].bar = &ui.Bar(sub.first, std::string("Bar") + stats[i].caption, {0.5f, 0.5f}, {460, 34}, {250, y - 22},
                            false, palette::ACCENT)
                         ->GetEntity();
  }

  // ---- Portraits, locks and prices ----
  auto* marks = sub.screen->AddComponent<CharacterSelectionMarks>();
  marks->menu = cm;
  for (int i = 0; i < GameSession::NUMBER_OF_CHARACTERS; ++i) {
    const std::string n = std::to_string(i);
    const glm::vec2 pos{-400.0f + 200.0f * (i % 5), 250.0f - 270.0f * (i / 5)};
    marks->marks[i] = ui.Panel(sub.second, "Selected" + n, palette::GOLD, {0.5f, 0.5f}, {204, 204}, pos, 62);
    Button* icon = ui.MakeButton(sub.second, "CharacterIcon" + n, "", palette::STAGE, {0.5f, 0.5f}, {180, 180}, pos);
    ui.Picture(&icon->GetEntity(), "Portrait", pics.portraits[ModelForCharacter(i)], {0.5f, 0.5f}, {168, 168});
    icon->onClick.AddListener([cmRef, i, s = Ref<MenuSounds>(&c.sounds)] {
      if (s) s->PlayButtonSound();
      if (cmRef) cmRef->OnCharacterIconClicked(i);
    });
    cm->characterIcons[i] = &icon->GetEntity();
    Entity* lock = ui.Panel(sub.second, "Lock" + n, palette::CARD, {0.5f, 0.5f}, {180, 180}, pos, 54);
    ui.Picture(lock, "LockPicture", pics.lock, {0.5f, 0.5f}, {100, 100});
    cm->lockIcons[i] = lock;
    cm->goldIcons[i] = ui.Picture(sub.second, "GoldIcon" + n, pics.coin, {0.5f, 0.5f}, {40, 40}, pos + glm::vec2(-62, -120));
    cm->goldPricesTexts[i] = ui.Label(sub.second, "Price" + n, "", 38, {0.5f, 0.5f}, {130, 50}, pos + glm::vec2(18, -120),
                                      true, palette::GOLD, TextAlign::Left);
  }
  marks->inUseLabel = ui.Label(sub.second, "InUse", "IN USE", 56, {0.5f, 0.5f}, {600, 180}, {0, -330}, true,
                               palette::TEXT_DIM);
  Button* chooseChar = ui.MakeButton(sub.second, "ChooseCharacter", "CHOOSE", palette::GO, {0.5f, 0.5f}, {600, 180},
                                     {0, -330}, 72);
  chooseChar->onClick.AddListener([cmRef, s = Ref<MenuSounds>(&c.sounds)] {
    if (s) s->PlayButtonSound();
    if (cmRef) cmRef->OnChooseButtonClicked();
  });
  Button* buy = ui.MakeButton(sub.second, "BuyCharacter", "BUY", palette::GOLD, {0.5f, 0.5f}, {600, 180}, {0, -330}, 72);
  buy->GetEntity().FindChild("BuyCharacterText")->GetComponent<Text>()->color = palette::TEXT_DARK;
  buy->onClick.AddListener([cmRef] {
    if (cmRef) cmRef->OnBuyButtonClicked();
  });
  cm->chooseButton = &chooseChar->GetEntity();
  cm->buyButton = &buy->GetEntity();
  return sub.screen;
}

}  // namespace fb
