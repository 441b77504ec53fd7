#include "screens/main_scene_screens.h"

#include "fighter/key_swipe_input.h"
#include "fx/audio_player.h"
#include "game/game_controller.h"
#include "menus/debug_panel_gui_controller.h"
#include "menus/menu_bar.h"
#include "menus/screen_anchor.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"
#include "screens/menu_builder.h"
#include "screens/menu_palette.h"
#include "screens/menu_screens.h"
#include "screens/round_screens.h"
#include "swipe/pose_animator.h"
#include "swipe/stickman_on_swipe_controller.h"
#include "world/scene_layers.h"
#include "screens/swipe_preview_figure.h"

namespace fb {

namespace {

// The preview: a small figure beside the finger, drawn by its own camera over the arena, and
// the player's stamina bar under it.
void BuildSwiper(MenuBuilder& ui, GameController& gc) {
  Engine& engine = ui.GetEngine();
  Entity* camEntity = engine.CreateEntity("SwiperCamera");
  camEntity->SetLayer(SWIPER_LAYER);
  camEntity->GetTransform().SetPosition({0, -100, 0});
  Camera* cam = camEntity->AddComponent<Camera>();
  cam->depth = 1;
  cam->clearFlags = CameraClear::DepthOnly;
  cam->cullingMask = 1u << SWIPER_LAYER;

  Entity* root = engine.CreateEntity("Swiper");
  root->SetLayer(SWIPER_LAYER);
  // About a finger's length tall at the preview's depth.
  const SwipePreviewFigure figure = BuildSwipePreviewFigure(engine, *root, SWIPER_LAYER, 0.26f);

  // The arrow beside the figure, turned along the swipe by the controller.
  Entity* arrow = engine.CreateEntity("SwiperArrow", root);
  arrow->SetLayer(SWIPER_LAYER);
  arrow->GetTransform().SetLocalPosition({0.44f, 0.24f, 0});
  auto* arrowRenderer = arrow->AddComponent<SpriteRenderer>(Sprite::WithSize(Texture::Arrow(), glm::vec2(0.36f, 0.36f)));
  arrowRenderer->color = Color::Hex(0xffffff, 0.9f);

  // Over the screen (the prompt's canvas is higher), kept under the figure's feet.
  Entity* canvas = ui.Canvas("SwiperCanvas", 6);
  Entity* barEntity = engine.CreateEntity("SwiperStamina", canvas);
  barEntity->AddComponent<RectTransform>()->SetFixed({0, 0}, {180, 22});
  auto* follow = barEntity->AddComponent<ScreenAnchor>();
  // Under the feet in the figure's own units, so the gap keeps with the figure's size.
  Entity* feet = engine.CreateEntity("SwiperFeet", root);
  feet->SetLayer(SWIPER_LAYER);
  feet->GetTransform().SetLocalPosition({0, -0.3f, 0});
  follow->target = feet;
  follow->camera = cam;
  follow->canvas = canvas->GetComponent<Canvas>();
  Slider* bar = barEntity->AddComponent<Slider>();
  bar->interactable = false;
  bar->showHandle = false;
  Ref<Slider> barRef = bar;
  barEntity->AddComponent<MenuBar>()->onChanged = [barRef](float v, float m) {
    if (!barRef) return;
    barRef->maxValue = m;
    barRef->SetValueWithoutNotify(v);
  };

  auto* swiper = root->AddComponent<StickmanOnSwipeController>();
  swiper->characterMesh = figure.body;
  swiper->cloakMesh = figure.cloak;
  swiper->sword = figure.sword;
  swiper->animator = figure.pose;
  swiper->spriteRenderer = arrowRenderer;
  swiper->swiperCamera = cam;
  swiper->slider = barEntity;
  gc.swiper = swiper;
}

// A band below the top bar, over every menu and panel, that says the progress is
// not being saved and why; the game fills it in and shows it when a write fails.
void BuildSaveFailedNotice(MenuBuilder& ui, GameController& gc) {
  Entity* canvas = ui.Canvas("SaveFailedCanvas", 40);
  Entity* band = ui.Panel(canvas, "SaveFailedNotice", palette::ALERT, {0.5f, 1.0f}, {1000, 110}, {0, -290}, 24);
  gc.saveFailedText = ui.Label(band, "SaveFailedText", "", 38, {0.5f, 0.5f}, {960, 110}, {0, 0}, true);
  gc.saveFailedText->GetComponent<Text>()->wrap = true;
  gc.saveFailedNotice = band;
  band->SetActive(false);
}

}  // namespace

void BuildMainSceneScreens(Engine& engine, GameController& gc, AudioPlayer& audio) {
  engine.CreateEntity("DebugPanel")->AddComponent<GUIController>()->gameController = &gc;
  engine.CreateEntity("KeySwipeInput")->AddComponent<KeySwipeInput>();
  MenuScreens menus = BuildMenuScreens(engine, gc, audio);
  gc.swipeToAttackCanvas = menus.swipeToAttackCanvas;
  MenuBuilder ui(engine);
  BuildSwiper(ui, gc);
  gc.noConnectionMenu = BuildNoConnectionIcon(ui, menus.menuCanvas.Get(), "NoConnectionMenu");
  BuildRoundOverlay(ui, gc);
  BuildStandoffHint(ui, gc);
  BuildResultPanels(ui, gc);
  BuildSaveFailedNotice(ui, gc);
}

void InstallScreenModules(Engine& engine) {
  UiModule::Install(engine);
  TweenModule::Install(engine);
}

}  // namespace fb
