/*
 * Supplies the hooks that install the game, apply the start options and check the level files. The
 * install hook sets up the modules, loads the level catalog and registers the main scene, whose
 * builder turns each catalog entry into a level template and hands it to the GameController. The
 * afterStart hook finds that controller by its entity name and drives it according to the options.
 * The checkLevels hook loads a catalog of its own and needs no engine.
 */
#include "content/game_setup.h"

#include <cstdio>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "content/level_data.h"
#include "game/ads_manager.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "game/session_counter.h"
#include "platform/core/engine.h"
#include "fighter/layer_setup.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_module.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/ui_module.h"
#include "platform/services/analytics_client.h"
#include "platform/services/services_config.h"
#include "platform/services/social_platform_sdk.h"
#include "ui/idle_and_arena_overlay_controller.h"

// The stickman templates are built in their own file; levels place enemies once it exists.
#if __has_include("content/stickman_templates.cpp")
#include "content/stickman_templates.h"
#include "fighter/stickman_general_controller.h"
// Guards both the enemy loop in LevelTemplate and the character templates in BuildMainScene.
// Without it, levels are built with no enemies and gc->Characters keeps its default values.
#define FB_HAVE_STICKMAN_TEMPLATES 1
#endif

namespace fb {

namespace {

Entity* Child(Engine& engine, Entity* parent, const std::string& name, bool active = true) {
  Entity* e = engine.CreateEntity(name, parent);
  e->SetActive(active);
  return e;
}

Entity* Box(Engine& engine, Entity* parent, const std::string& name, const char* tag, glm::vec3 pos, glm::vec3 scale) {
  Entity* e = engine.CreateEntity(name, parent);
  e->SetTag(tag);
  e->GetTransform().SetLocalPosition(pos);
  e->GetTransform().SetLocalScale(scale);
  return e;
}

TemplateRef LevelTemplate(const LevelData& d, const std::string& name) {
  // Captures a copy of the level data, although d is a reference, so the template can build the
  // level after the caller's data has gone.
  return MakeTemplate(name, [d](Entity& root) {
    Engine& engine = root.GetEngine();
    auto* ls = root.AddComponent<LevelSettings>();
    ls->iceColor = d.iceColor;
    ls->wallColor = d.wallColor;
    ls->enemyShadowColor = d.enemyShadowColor;
    ls->playerShadowColor = d.playerShadowColor;
    ls->startCameraPositionIndex = d.startCameraPositionIndex;
    ls->IntroModeType = d.introModeType;
    Box(engine, &root, "Floor", "Floor", {0, 0, 0}, {2 * d.halfWidth, 0.2f, 2 * d.halfLength});
    const float h = d.wallHeight;
    // Walls are centred at half their height so that they stand on y = 0: with wallHeight 3 the
    // centre is at 1.5. Sizes are full extents, so halfLength 10 gives a wall 20 long.
    Box(engine, &root, "WallLeft", "Wall", {-d.halfWidth, h / 2, 0}, {0.4f, h, 2 * d.halfLength});
    Box(engine, &root, "WallRight", "Wall", {d.halfWidth, h / 2, 0}, {0.4f, h, 2 * d.halfLength});
    Box(engine, &root, "WallFar", "Wall", {0, h / 2, d.halfLength}, {2 * d.halfWidth, h, 0.4f});
    Box(engine, &root, "WallNear", "Wall", {0, h / 2, -d.halfLength}, {2 * d.halfWidth, h, 0.4f});
#ifdef FB_HAVE_STICKMAN_TEMPLATES
    for (const LevelEnemyData& en : d.enemies) {
      // A kind that matches none of the three names becomes a StillDummy; no error is raised here.
      EnemyKind kind = en.kind == "Charger"   ? EnemyKind::Charger
                       : en.kind == "Duelist" ? EnemyKind::Duelist
                       : en.kind == "Brawler" ? EnemyKind::Brawler
                                              : EnemyKind::StillDummy;
      // The facing is in degrees about the vertical axis: 0 leaves the enemy unturned, and 90
      // turns its +z axis to +x.
      glm::quat rot = glm::angleAxis(glm::radians(en.facing), glm::vec3(0, 1, 0));
      Entity* e = engine.Instantiate(EnemyTemplate(kind), en.position, rot, &root);
      // Enemies that are not listed are still placed in the level; they are just left out of
      // ls->enemies.
      if (en.listed)
        if (auto* s = e->GetComponent<StickmanGeneralController>()) ls->enemies.push_back(s);
    }
#endif
  });
}

// Creates the scene's entities first and the GameController after them, because the controller's
// fields point at the labels, panels and canvases made above it. It only reads the catalog, so the
// scene can be built from the same one again.
void BuildMainScene(Engine& engine, const std::shared_ptr<const LevelCatalog>& catalog) {
  Entity* session = engine.CreateEntity("SessionCounter");
  session->SetTag(SessionCounter::SESSION_COUNTER_TAG);
  session->AddComponent<SessionCounter>();

  Entity* cam = engine.CreateEntity("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetLocalPosition({0, 9, -9});
  cam->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0)));
  Entity* light = engine.CreateEntity("Directional Light");
  light->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));

  engine.CreateEntity(AdsManager::ADS_MANAGER_OBJECT_NAME)->AddComponent<AdsManager>();

  // Canvases. Labels, buttons and panels are entities; the menus engineer dresses them.
  Entity* menuCanvas = engine.CreateEntity("MenuCanvas");
  Entity* goldLabel = Child(engine, menuCanvas, "GoldUpperRightCorner");
  Entity* energyLabel = Child(engine, menuCanvas, "EnergyUpperRightCorner");
  Entity* energyTimer = Child(engine, menuCanvas, "EnergyTimerText");
  Entity* noConnectionMenu = Child(engine, menuCanvas, "NoConnectionMenu", false);
  Entity* swipeCanvas = engine.CreateEntity("SwipeToAttackCanvas");
  swipeCanvas->SetActive(false);

  Entity* overlayCanvas = engine.CreateEntity("IdleAndArenaOverlayCanvas");
  auto* overlay = overlayCanvas->AddComponent<IdleAndArenaOverlayController>();
  overlay->normalPanel = Child(engine, overlayCanvas, "NormalPanel");
  overlay->gold = Child(engine, overlay->normalPanel.Get(), "Gold");
  overlay->fadedPanel = Child(engine, overlayCanvas, "FadedPanel", false);
  overlayCanvas->SetActive(false);

  Entity* endCanvas = engine.CreateEntity("EndgameCanvas");
  Entity* normal = Child(engine, endCanvas, "EndgameResultPanel_Normal", false);
  Entity* idleArena = Child(engine, endCanvas, "EndgameResultPanel_IdleAndArena", false);
  Entity* noConnectionEndgame = Child(engine, endCanvas, "NoConnectionEndgame", false);
  endCanvas->SetActive(false);

  // FindController looks the entity up by this same name. If the two differed, afterStart would
  // find no controller and drop the start options without a message.
  Entity* gcEntity = engine.CreateEntity(GameController::GAME_CONTROLLER_OBJECT_NAME);
  auto* gc = gcEntity->AddComponent<GameController>();
  gc->swipeToAttackCanvas = swipeCanvas;
  gc->IdleAndArenaOverlayCanvas = overlayCanvas;
  gc->goldUpperRightCorner = goldLabel;
  gc->energyUpperRightCorner = energyLabel;
  gc->energyTimerText = energyTimer;
  gc->noConnectionMenu = noConnectionMenu;
  gc->noConnectionEndgame = noConnectionEndgame;
  gc->engameCanvas = endCanvas;
  gc->endgameResultPanel_Normal = normal;
  gc->baseGold = Child(engine, normal, "BaseGold");
  gc->variationGold = Child(engine, normal, "VariationGold");
  gc->totalGold = Child(engine, normal, "TotalGold");
  gc->claimButton = Child(engine, normal, "ClaimButton");
  gc->acceptButton = Child(engine, normal, "AcceptButton", false);
  gc->winRibbon = Child(engine, normal, "WinRibbon");
  gc->lostRibbon = Child(engine, normal, "LostRibbon", false);
  gc->endgameResultPanel_IdleAndArena = idleArena;
  gc->beforeGold = Child(engine, idleArena, "BeforeGold");
  gc->sessionGold = Child(engine, idleArena, "SessionGold");
  gc->afterGold = Child(engine, idleArena, "AfterGold");
#ifdef FB_HAVE_STICKMAN_TEMPLATES
  for (int i = 0; i < GameController::NUMBER_OF_CHARACTERS; ++i) gc->Characters[i] = PlayerCharacterTemplate(i);
#endif
  // The four lists run in parallel: index i in each belongs to the same level, so an entry must be
  // pushed to all of them. Template names count from 1, so index 0 is "Level1".
  for (size_t i = 0; i < catalog->levels.size(); ++i) {
    const LevelEntry& e = catalog->levels[i];
    gc->Levels.push_back(LevelTemplate(e.level, "Level" + std::to_string(i + 1)));
    gc->LevelEnergyCosts.push_back(e.energyCost);
    gc->LevelWinBases.push_back(e.winBase);
    gc->LevelWinVariations.push_back(e.winVariation);
  }
  // The idle and arena levels are optional; when one is absent, its template and energy cost keep
  // the controller's defaults.
  if (catalog->idle) {
    gc->IdleLevel = LevelTemplate(catalog->idle->level, "IdleLevel");
    gc->IdleLevelEnergyCost = catalog->idle->energyCost;
  }
  if (catalog->arena) {
    gc->ArenaLevel = LevelTemplate(catalog->arena->level, "ArenaLevel");
    gc->ArenaLevelEnergyCost = catalog->arena->energyCost;
  }
}

GameController* FindController(Engine& engine) {
  Entity* e = engine.Find(GameController::GAME_CONTROLLER_OBJECT_NAME);
  return e ? e->GetComponent<GameController>() : nullptr;
}

}  // namespace

GameSetup MakeGameSetup() {
  GameSetup g;
  g.install = [](Engine& engine, const AppOptions&) {
    engine.targetFrameRate = GameController::TARGET_FRAME_RATE;
    PhysicsWorld::Install(engine, MakeGameLayerMatrix());
    RenderModule::Install(engine);
    UiModule::Install(engine);
    TweenModule::Install(engine);
    ServicesConfig services = LoadServicesConfig(DefaultServicesConfigPath());
    engine.AddModule<AnalyticsClient>(engine.Config().dataDir);
    engine.AddModule<SocialPlatformSdk>(services.socialInitFails);
    auto catalog = std::make_shared<LevelCatalog>();
    std::string error;
    // A failed load does not stop the game. The error is logged and the catalog is reset, whatever
    // the loader had written into it, so the scene is built with no levels rather than with part
    // of them.
    if (!LoadLevelCatalog(DefaultLevelsDir(), catalog.get(), &error)) {
      Log("levels not loaded: %s", error.c_str());
      *catalog = LevelCatalog{};
    }
    // The scene builder runs after this hook's locals are gone, so it holds a share of the
    // catalog. The const type keeps a scene build from changing it.
    std::shared_ptr<const LevelCatalog> shared = catalog;
    // Scene construction is held back so every field is set before the components wake.
    engine.RegisterScene(GameController::MAIN_SCENE_NAME, [shared](Engine& e) {
      e.BeginConstruction();
      BuildMainScene(e, shared);
      e.EndConstruction();
    });
  };
  g.afterStart = [](Engine& engine, const AppOptions& opt) {
    GameController* gc = FindController(engine);
    if (!gc) return;
    if (opt.character) {
      gc->SetCharacter(*opt.character);
      gc->ResetCharacter();
    }
    // Idle wins over arena, and arena over a numbered level, if several options are given. A level
    // number is passed to SetLevel even then. The reset comes last so that it follows both the
    // type and the number.
    const bool choose = opt.level || opt.idle || opt.arena;
    if (choose) {
      gc->SetLevelTypeSelected(opt.idle ? GameController::LEVEL_TYPE_IDLE
                               : opt.arena ? GameController::LEVEL_TYPE_ARENA
                                           : GameController::LEVEL_TYPE_NORMAL);
      if (opt.level) gc->SetLevel(*opt.level);
      gc->ResetLevelAndCharacter();
    }
    if (opt.start) {
      // Done after the choices above, so that the character and level are set before the state
      // turns to Intro and the energy is deducted.
      gc->CurrentGameState = GameController::GameState::Intro;
      if (gc->swipeToAttackCanvas) gc->swipeToAttackCanvas->SetActive(true);
      gc->DeductEnergyOnStart();
    }
  };
  // Returns 1 with the loader's error on stderr, or 0 with a summary on stdout. Twelve levels and
  // an idle one print "12 numbered levels, idle: all valid"; idle and arena are not part of the
  // number.
  g.checkLevels = [](const AppOptions&) {
    LevelCatalog catalog;
    std::string error;
    if (!LoadLevelCatalog(DefaultLevelsDir(), &catalog, &error)) {
      std::fprintf(stderr, "frostblade: %s\n", error.c_str());
      return 1;
    }
    std::printf("%zu numbered levels%s%s: all valid\n", catalog.levels.size(), catalog.idle ? ", idle" : "",
                catalog.arena ? ", arena" : "");
    return 0;
  };
  return g;
}

}  // namespace fb
