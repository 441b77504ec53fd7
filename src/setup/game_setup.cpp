#include "setup/game_setup.h"

#include <cstdio>
#include <memory>

#include "world/arena_scenery.h"
#include "world/campaign_check.h"
#include "world/level_data.h"
#include "world/main_scene.h"
#include "screens/main_scene_screens.h"
#include "screens/menu_pictures.h"
#include "world/display_settings.h"
#include "setup/save_file.h"
#include "screens/showcase_scene.h"
#include "fighter/layer_setup.h"
#include "fx/audio_output.h"
#include "game/game_controller.h"
#include "game/outside_services.h"
#include "platform/audio/mixer_audio_device.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/background_task.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "menus/menu_controller.h"

namespace fb {

namespace {

constexpr double SNOWBALL_BUMP_SPACING = 0.3;

GameController* FindController(Engine& engine) {
  Entity* e = engine.Find(GameController::GAME_CONTROLLER_OBJECT_NAME);
  return e ? e->GetComponent<GameController>() : nullptr;
}

MenuController* FindMainMenu(Engine& engine) {
  Entity* e = engine.Find("MenuCanvas");
  return e ? e->GetComponent<MenuController>() : nullptr;
}

// The scenes a player can ask for with --scene.
constexpr const char* SHOWCASE_SCENE_NAME = "showcase";
bool IsSceneName(const std::string& name) {
  return name == GameController::MAIN_SCENE_NAME || name == SHOWCASE_SCENE_NAME;
}

// Paints the pictures every scene shares (the ice, the menus' pictures) on a thread of its own
// while the program opens its window (where the build has threads); the scene's build takes
// them as they are, or waits for the one still being painted. Painted once per program: a
// second engine finds them done.
class PaintAhead : public EngineModule {
 public:
  PaintAhead()
      : task_([] {
          FloorIceTexture();
          WallIceTexture();
          MenuPictures::Get();
        }) {}

 private:
  BackgroundTask task_;
};

}  // namespace

GameSetup MakeGameSetup() {
  GameSetup g;
  g.startScene = GameController::MAIN_SCENE_NAME;
  // The levels, loaded once by loadContent and shared by every load of the main scene.
  auto catalog = std::make_shared<LevelCatalog>();
  auto loaded = std::make_shared<bool>(false);
  g.loadContent = [catalog, loaded](std::string* error) {
    if (*loaded) return true;
    if (!LoadLevelCatalog(DefaultLevelsDir(), catalog.get(), error)) return false;
    *loaded = true;
    return true;
  };
  g.checkOptions = [catalog](const AppOptions& opt, std::string* error) {
    if (!opt.scene.empty() && !IsSceneName(opt.scene)) {
      *error = "--scene " + EscapeForLog(opt.scene, 200) + ": no such scene (there are " +
               GameController::MAIN_SCENE_NAME + " and " + SHOWCASE_SCENE_NAME + ")";
      return false;
    }
    if (opt.level && *opt.level >= static_cast<int>(catalog->levels.size())) {
      *error = "--level " + std::to_string(*opt.level) + ": there are " + std::to_string(catalog->levels.size()) +
               " numbered levels (0 to " + std::to_string(static_cast<int>(catalog->levels.size()) - 1) + ")";
      return false;
    }
    return true;
  };
  g.install = [load = g.loadContent, catalog](Engine& engine, const AppOptions&) {
    std::string error;
    // The program has loaded the content before it opened the store; an embedder (a test, a
    // tool) that did not is stopped here rather than run a game without levels.
    FB_ASSERT(load(&error), ("the game's content must load before install: " + error).c_str());
    engine.targetFrameRate = GameController::TARGET_FRAME_RATE;
    engine.AddModule<PaintAhead>();
    InstallGamePhysics(engine);
    InstallDisplay(engine);
    InstallScreenModules(engine);
    // Headless runs stay silent; a window run plays through the mixer when a device opens.
    std::unique_ptr<AudioDevice> device;
    if (!engine.Config().headless) {
      std::string audioError;
      device = MixerAudioDevice::Open(&audioError);
      if (!device) Log("no sound device: %s", audioError.c_str());
    }
    if (!device) device = std::make_unique<SilentAudioDevice>();
    // A heap of snowballs knocking together would rattle: their bumps come at most a few a
    // second, each as loud as ever.
    device->SetOneShotSpacing("snowball_bump", SNOWBALL_BUMP_SPACING);
    engine.AddModule<AudioOutput>(engine, std::move(device));
    InstallOutsideServices(engine);
    std::shared_ptr<const LevelCatalog> shared = catalog;
    // Scene construction is held back so every field is set before the components wake.
    engine.RegisterScene(SHOWCASE_SCENE_NAME, BuildShowcaseScene);
    engine.RegisterScene(GameController::MAIN_SCENE_NAME, [shared](Engine& e) {
      e.BeginConstruction();
      BuildMainScene(e, shared, BuildMainSceneScreens);
      e.EndConstruction();
    });
  };
  g.afterStart = [](Engine& engine, const AppOptions& opt) {
    GameController* gc = FindController(engine);
    if (!gc) return;
    if (opt.character) {
      // An owned character becomes the choice, as the character menu makes it; one the player
      // has not bought is played this time only.
      if (gc->CharacterSold(*opt.character))
        gc->SetCharacter(*opt.character);
      else
        gc->PlayCharacterWithoutStoring(*opt.character);
      gc->ResetCharacter();
    }
    bool choose = opt.level || opt.idle || opt.arena;
    if (opt.level && *opt.level >= static_cast<int>(gc->Levels.size())) {
      Log("--level %d: there are %zu numbered levels; the stored choice stays", *opt.level, gc->Levels.size());
      choose = false;
    }
    if (choose) {
      // As the level menu's choose button: the type, then the level index (kept as it is
      // for the idle and arena modes).
      gc->SetLevelTypeSelected(opt.idle ? LevelType::Idle : opt.arena ? LevelType::Arena : LevelType::Normal);
      gc->SetLevel(opt.level ? *opt.level : gc->CurrentLevelIndex());
      gc->ResetLevelAndCharacter();
      // The menu showed the stored round when it woke; as on the way back from the level menu,
      // it shows the new one.
      if (MenuController* menu = FindMainMenu(engine)) menu->SetLevelNameAndCost();
    }
    if (opt.start) {
      // The same as pressing START: the menu gives way to the swipe prompt.
      MenuController* menu = FindMainMenu(engine);
      gc->DeductEnergyOnStart();
      if (menu) {
        menu->OnStartButtonClicked();
      } else {
        gc->CurrentGameState = GameState::Intro;
        if (gc->swipeToAttackCanvas) gc->swipeToAttackCanvas->SetActive(true);
      }
    }
  };
  // Saves are checked against the levels there are, so the content loads first.
  auto withLevels = [load = g.loadContent, catalog](auto command) {
    return [load, catalog, command](const AppOptions& opt) {
      std::string error;
      if (!load(&error)) {
        std::fprintf(stderr, "frostblade: the game's content cannot be loaded: %s\n", error.c_str());
        return 1;
      }
      const std::string dataDir = ChosenDataDir(opt.dataDir);
      if (dataDir.empty()) return 1;
      return command(dataDir, opt, static_cast<int>(catalog->levels.size()));
    };
  };
  g.exportSave = withLevels([](const std::string& dir, const AppOptions& opt, int levels) {
    return ExportSave(dir, opt.exportSave, levels);
  });
  g.importSave = withLevels([](const std::string& dir, const AppOptions& opt, int levels) {
    return ImportSave(dir, opt.importSave, levels);
  });
  g.checkLevels = [](const AppOptions&) {
    LevelCatalog catalog;
    std::string error;
    if (!LoadLevelCatalog(DefaultLevelsDir(), &catalog, &error)) {
      std::fprintf(stderr, "frostblade: %s\n", error.c_str());
      return 1;
    }
    const std::vector<std::string> problems = CheckCampaign(catalog);
    for (const std::string& p : problems) std::fprintf(stderr, "frostblade: %s\n", p.c_str());
    if (!problems.empty()) return 1;
    std::printf("%zu numbered levels%s%s: all valid\n", catalog.levels.size(), catalog.idle ? ", idle" : "",
                catalog.arena ? ", arena" : "");
    return 0;
  };
  return g;
}

}  // namespace fb
