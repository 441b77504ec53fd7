// The game's scene as the program builds it, in process and headless: what stands in the
// arena, what the camera and the session controller are given, and the modules underneath.
#include <gtest/gtest.h>

#include <optional>

#include "camera/camera_controller.h"
#include "camera/camera_trigger.h"
#include "setup/game_setup.h"
#include "world/level_data.h"
#include "fighter/stickman_general_controller.h"
#include "fx/audio_output.h"
#include "fx/audio_player.h"
#include "fx/game_object_pool.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "platform/app/app_options.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_module.h"
#include "spawning/arena_spawner.h"
#include "spawning/idle_spawner.h"
#include "support/scene_fixture.h"
#include "swipe/stickman_on_swipe_controller.h"
#include "menus/menu_widgets.h"

namespace fb {
namespace {

// The scene with its session controller at hand.
struct Game : test::SceneGame {
  explicit Game(AppOptions opt = {}) : SceneGame(opt) {}
  GameController* gc = &Gc();
};

// The top of a static box collider on an unrotated entity, in world metres.
float TopOf(Entity* e) {
  auto* box = e->GetComponent<BoxCollider>();
  return e->GetTransform().Position().y + 0.5f * box->Size().y * e->GetTransform().LocalScale().y;
}

TEST(MainScene, HeadlessRunsGetTheModulesAndASilentSoundOutput) {
  Game g;
  EXPECT_NE(g.engine.GetModule<PhysicsWorld>(), nullptr);
  EXPECT_NE(g.engine.GetModule<RenderModule>(), nullptr);
  EXPECT_NE(g.engine.GetModule<UiModule>(), nullptr);
  ASSERT_NE(g.engine.GetModule<AudioOutput>(), nullptr);
  EXPECT_TRUE(g.engine.GetModule<AudioOutput>()->Device().IsSilent());
}

TEST(MainScene, TheArenaHasAFloorAtStandingHeightAndFourWalls) {
  Game g;
  Entity* level = g.gc->LevelObject();
  ASSERT_NE(level, nullptr);
  Entity* floor = nullptr;
  int walls = 0;
  for (Entity* e : g.engine.FindAllWithTag(StickmanGeneralController::FLOOR_TAG)) floor = e;
  ASSERT_NE(floor, nullptr);
  EXPECT_NEAR(TopOf(floor), GameController::FLOOR_HEIGHT, 1e-4f);
  ASSERT_NE(floor->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(floor->GetComponent<MeshRenderer>()->SharedMaterial(), g.gc->iceMaterial);
  for (Entity* e : g.engine.FindAllWithTag(StickmanGeneralController::WALL_TAG)) {
    ++walls;
    ASSERT_NE(e->GetComponent<BoxCollider>(), nullptr);
    EXPECT_FALSE(e->GetComponent<BoxCollider>()->IsTrigger());
    EXPECT_EQ(e->GetComponent<MeshRenderer>()->SharedMaterial(), g.gc->wallMaterial);
  }
  EXPECT_EQ(walls, 4);
  // The level's colours reach the shared materials and the sky.
  LevelSettings* ls = g.gc->CurrentLevelSettings();
  ASSERT_NE(ls, nullptr);
  EXPECT_EQ(g.gc->iceMaterial->color, ls->iceColor);
  EXPECT_EQ(g.gc->wallMaterial->color, ls->wallColor);
  EXPECT_EQ(g.engine.GetModule<RenderModule>()->Sky(), ls->skyboxMaterial);
  // The shadows under the fighters are drawn with the recoloured shadow materials.
  ASSERT_NE(g.gc->PlayerObject(), nullptr);
  Entity* playerShadow = g.gc->PlayerObject()->FindChild("playerShadowOutline");
  ASSERT_NE(playerShadow, nullptr);
  EXPECT_EQ(playerShadow->GetComponent<MeshRenderer>()->SharedMaterial(), g.gc->playerShadowMaterial);
  EXPECT_EQ(g.gc->playerShadowMaterial->color, ls->playerShadowColor);
  ASSERT_FALSE(ls->enemies.empty());
  Entity* enemyShadow = ls->enemies[0]->GetEntity().FindChild("shadow");
  ASSERT_NE(enemyShadow, nullptr);
  EXPECT_EQ(enemyShadow->GetComponent<MeshRenderer>()->SharedMaterial(), g.gc->enemyShadowMaterial);
  EXPECT_EQ(g.gc->enemyShadowMaterial->color, ls->enemyShadowColor);
}

TEST(MainScene, TheCameraStandsAtTheLevelsStartPositionBehindThePlayer) {
  Game g;
  Camera* cam = Camera::Main(g.engine);
  ASSERT_NE(cam, nullptr);
  CameraController* rig = CameraController::OfMainCamera(g.engine);
  ASSERT_NE(rig, nullptr);
  LevelSettings* ls = g.gc->CurrentLevelSettings();
  ASSERT_FALSE(ls->cameraTriggers.empty());
  const glm::vec3 at = cam->GetTransform().Position();
  EXPECT_EQ(at, ls->cameraTriggers[ls->startCameraPositionIndex]->CameraPosition());
  // The player and the enemy ahead are both on screen, the player in the lower half.
  ASSERT_NE(g.gc->PlayerObject(), nullptr);
  ASSERT_FALSE(ls->enemies.empty());
  const glm::vec3 player = cam->WorldToScreenPoint(g.gc->PlayerObject()->GetTransform().Position());
  const glm::vec3 enemy = cam->WorldToScreenPoint(ls->enemies[0]->GetTransform().Position());
  const glm::vec2 screen = g.engine.screenSize;
  for (glm::vec3 p : {player, enemy}) {
    EXPECT_GT(p.z, 0);
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, screen.x);
    EXPECT_GT(p.y, 0);
    EXPECT_LT(p.y, screen.y);
  }
  EXPECT_LT(player.y, screen.y * 0.5f);
  EXPECT_GT(enemy.y, player.y);
}

TEST(MainScene, SingletonsAndTemplatesAreHandedToTheController) {
  Game g;
  EXPECT_NE(g.engine.Find(GameObjectPool::GAMEOBJECT_POOL_OBJECT_NAME), nullptr);
  Entity* audio = g.engine.Find(AudioPlayer::AUDIO_PLAYER_OBJECT_NAME);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(g.gc->audioPlayer.Get(), audio->GetComponent<AudioPlayer>());
  for (int i = 0; i < GameController::NUMBER_OF_CHARACTERS; ++i) EXPECT_TRUE(g.gc->Characters[i]) << i;
  EXPECT_FALSE(g.gc->Levels.empty());
  EXPECT_EQ(g.gc->Levels.size(), g.gc->LevelEnergyCosts.size());
  EXPECT_TRUE(g.gc->IdleLevel);
  EXPECT_TRUE(g.gc->ArenaLevel);
  EXPECT_GT(g.gc->IdleLevelEnergyCost, 0);
  EXPECT_GT(g.gc->ArenaLevelEnergyCost, 0);
  ASSERT_TRUE(g.gc->swipeToAttackCanvas);
  EXPECT_FALSE(g.gc->swipeToAttackCanvas->ActiveSelf());
  // The swipe preview draws with its own camera; the main camera never shows its figure.
  auto* swiper = dynamic_cast<StickmanOnSwipeController*>(g.gc->swiper.Get());
  ASSERT_TRUE(swiper);
  ASSERT_TRUE(swiper->swiperCamera);
  EXPECT_EQ(Camera::Main(g.engine)->cullingMask & swiper->swiperCamera->cullingMask, 0u);
  // The wallet shows the stored gold and the energy from the first frame.
  EXPECT_EQ(g.gc->ShownText(g.gc->goldUpperRightCorner), std::to_string(g.gc->Gold()));
}

TEST(MainScene, IdleAndArenaLevelsCarryTheirSpawners) {
  struct Case {
    bool idle;
    const char* name;
  } cases[] = {{true, IdleSpawner::IDLE_SPAWNER_OBJECT_NAME}, {false, ArenaSpawner::ARENA_SPAWNER_OBJECT_NAME}};
  for (const Case& c : cases) {
    AppOptions opt;
    opt.idle = c.idle;
    opt.arena = !c.idle;
    Game g(opt);
    ASSERT_NE(g.gc->LevelObject(), nullptr) << c.name;
    Entity* spawner = g.gc->LevelObject()->FindChild(c.name);
    ASSERT_NE(spawner, nullptr) << c.name;
    if (c.idle) {
      auto* s = spawner->GetComponent<IdleSpawner>();
      ASSERT_NE(s, nullptr);
      // The idle level file's spawn area, as loaded.
      LevelData idle;
      std::string error;
      ASSERT_TRUE(LoadLevelFile(DefaultLevelsDir() + "/idle.json", &idle, &error)) << error;
      ASSERT_TRUE(idle.spawnArea);
      EXPECT_FLOAT_EQ(s->minZ, idle.spawnArea->minZ);
      EXPECT_FLOAT_EQ(s->maxZ, idle.spawnArea->maxZ);
      EXPECT_FLOAT_EQ(s->minX, idle.spawnArea->minX);
      EXPECT_FLOAT_EQ(s->maxX, idle.spawnArea->maxX);
      EXPECT_FLOAT_EQ(s->snowmanZBounds, idle.spawnArea->bandWidth);
      EXPECT_TRUE(s->snowballPrefab);
    } else {
      auto* s = spawner->GetComponent<ArenaSpawner>();
      ASSERT_NE(s, nullptr);
      EXPECT_FLOAT_EQ(s->stickmanZBounds, 2);
      EXPECT_EQ(s->characterPrefabs.size(), 3u);
    }
  }
}

// A round chosen on the command line replaces the stored one after the main menu has woken;
// the menu's card must name the new round and its cost, not the stored one.
TEST(MainScene, ARoundChosenAtStartIsTheOneTheMainMenuShows) {
  struct Case {
    std::optional<int> level;
    bool idle, arena;
    const char* name;
  } cases[] = {{4, false, false, "Level 5"}, {std::nullopt, true, false, "Idle"}, {std::nullopt, false, true, "Arena"}};
  for (const Case& c : cases) {
    AppOptions opt;
    opt.level = c.level;
    opt.idle = c.idle;
    opt.arena = c.arena;
    Game g(opt);
    SCOPED_TRACE(c.name);
    const int cost = c.idle    ? g.gc->IdleLevelEnergyCost
                     : c.arena ? g.gc->ArenaLevelEnergyCost
                               : g.gc->LevelEnergyCosts[4];
    EXPECT_EQ(menu::LabelText(g.engine.Find("LevelName")), c.name);
    EXPECT_EQ(menu::LabelText(g.engine.Find("LevelCost")), std::to_string(cost));
  }
}

// The preview figure is drawn over the arena by its own camera; a part left out of the hiding
// would stand in the middle of every round once the first swipe is over.
TEST(MainScene, TheSwipePreviewHidesWholeAfterASwipe) {
  AppOptions opt;
  opt.start = true;
  test::SceneGame g(opt);
  Entity* figure = g.engine.Find("Swiper");
  ASSERT_NE(figure, nullptr);
  g.Swipe({270, 600}, {270, 400});
  g.Frames(10);
  std::vector<Entity*> open{figure};
  int parts = 0;
  while (!open.empty()) {
    Entity* e = open.back();
    open.pop_back();
    for (Entity* c : e->Children()) open.push_back(c);
    if (auto* r = e->GetComponent<MeshRenderer>()) {
      ++parts;
      EXPECT_FALSE(r->Enabled()) << e->Name();
    }
  }
  EXPECT_GT(parts, 0);
}

TEST(MainScene, TheSwipePreviewFigureHoldsItsSwordWhereTheMoveWillStart) {
  // With the silhouette shown, a held swipe poses the little stickman: its sword hand goes to
  // the side the slash starts from (the far side from where the finger goes), its sword up for
  // a downward swipe and down for an upward one.
  AppOptions opt;
  opt.start = true;
  test::SceneGame g(opt, [](SettingsStore& s) { s.SetInt(GameController::SWIPER_SILHUETTE_ENABLED_PREF_KEY, 1); });
  Entity* figure = g.engine.Find("PreviewFigure");
  ASSERT_NE(figure, nullptr);
  Entity* hand = nullptr;
  for (std::vector<Entity*> open{figure}; !open.empty() && !hand;) {
    Entity* e = open.back();
    open.pop_back();
    if (e->Name() == "swordHolder") hand = e;
    for (Entity* c : e->Children()) open.push_back(c);
  }
  ASSERT_NE(hand, nullptr);
  const struct {
    glm::vec2 drag;
    glm::vec2 handSide;  // where the hand goes in the figure's own right and up
  } cases[] = {{{150, 0}, {-1, 0}}, {{-150, 0}, {1, 0}}, {{0, -150}, {0, 1}}, {{0, 150}, {0, -1}}};
  const glm::vec2 press{270, 430};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
    g.engine.GetInput().QueuePointerDown(press);
    g.Frames(1);
    g.engine.GetInput().QueuePointerMove(press + c.drag);
    g.Frames(3);
    const Transform& f = figure->GetTransform();
    // The hand's place against the shoulders' middle, in units of the figure.
    const glm::vec3 local = f.InverseTransformPoint(hand->GetTransform().Position()) - glm::vec3(0, 1.4f, 0);
    EXPECT_GT(glm::dot(glm::vec2(local.x, local.y), c.handSide), 0.15f) << local.x << ", " << local.y;
    EXPECT_TRUE(hand->ActiveInHierarchy());
    g.engine.GetInput().QueuePointerUp(press + c.drag);
    g.Frames(1);
    g.Seconds(1.2f);
  }
}

// Fighters standing behind a result panel must not show through its numbers.
TEST(MainScene, TheResultPanelsAreSolid) {
  Game g;
  for (const Ref<Entity>* panel : {&g.gc->endgameResultPanel_Normal, &g.gc->endgameResultPanel_IdleAndArena}) {
    ASSERT_TRUE(*panel);
    const Image* image = (*panel)->GetComponent<Image>();
    ASSERT_NE(image, nullptr) << (*panel)->Name();
    EXPECT_FLOAT_EQ(image->color.a, 1.0f) << (*panel)->Name();
  }
}

}  // namespace
}  // namespace fb
