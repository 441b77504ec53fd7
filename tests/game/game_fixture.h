/*
 * Builds a complete but small game session for the controller tests: an engine, its modules, a
 * controller with five normal levels plus an idle and an arena one, and a label entity for each
 * text or panel it shows. A test creates the fixture, may change the store or the clock, then
 * calls Build, which wires the scene and lets the controller start. After that it drives time with
 * Frames and reads results from the controller or through Shown and IsActive. The engine owns the
 * entities and modules, so the raw pointers here last as long as the fixture.
 */
#pragma once
// A GameController on a bare engine (in-memory store, analytics kept in memory) with small
// fixture level templates, so the controller's rules run without the real arena.
#include <functional>
#include <memory>

#include "fighter/stickman_general_controller.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "platform/core/engine.h"
#include "platform/services/analytics_client.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween_module.h"
#include "menus/idle_and_arena_overlay_controller.h"
#include "menus/menu_label.h"

namespace fb::test {

// A stickman that never starts (its Start needs a full body).
inline StickmanGeneralController* AddIdleStickman(Entity& parent, const std::string& name) {
  Entity* e = parent.GetEngine().CreateEntity(name, &parent);
  auto* s = e->AddComponent<StickmanGeneralController>();
  // Switched off straight after being added, before a frame could run its Start.
  s->SetEnabled(false);
  return s;
}

// A level with `listed` enemies in `enemies` and `unlisted` more stickmen.
inline TemplateRef FixtureLevel(int listed, int unlisted) {
  // The counts are captured by value because the template may run this function after FixtureLevel
  // has returned, and once for each copy made.
  return MakeTemplate("FixtureLevel", [=](Entity& root) {
    auto* ls = root.AddComponent<LevelSettings>();
    for (int i = 0; i < listed; ++i) ls->enemies.push_back(AddIdleStickman(root, "Enemy" + std::to_string(i)));
    for (int i = 0; i < unlisted; ++i) AddIdleStickman(root, "Extra" + std::to_string(i));
  });
}

inline TemplateRef FixtureCharacter() {
  return MakeTemplate("FixtureCharacter", [](Entity& root) {
    root.AddComponent<StickmanGeneralController>()->SetEnabled(false);
  });
}

struct GameFixture {
  // Declared first because the initializers of the modules below use it; members are initialized
  // in order of declaration.
  std::unique_ptr<Engine> engine = MakeEngine();
  static std::unique_ptr<Engine> MakeEngine() {
    EngineConfig cfg;
    cfg.seed = 7u;
    return std::make_unique<Engine>(cfg);
  }
  AnalyticsClient* analytics = engine->AddModule<AnalyticsClient>(std::filesystem::path());
  TweenModule* tweens = TweenModule::Install(*engine);
  GameController* gc = nullptr;
  IdleAndArenaOverlayController* overlay = nullptr;
  // Stands still unless a test changes it, so time away is exact: a save stamped now - 1000 is
  // 1000 seconds old.
  int64_t now = 1'700'000'000;

  SettingsStore& Store() { return engine->Settings(); }

  // Builds the controller; `configure` sets scene fields before its start-up runs.
  GameController* Build(std::function<void(GameController&)> configure = {}) {
    analytics->Initialize("", "");
    // Holds back start-up until EndConstruction, so the controller wakes with its levels, costs
    // and labels in place.
    engine->BeginConstruction();
    Entity* canvas = engine->CreateEntity("IdleAndArenaOverlayCanvas");
    overlay = canvas->AddComponent<IdleAndArenaOverlayController>();
    canvas->SetActive(false);
    Entity* e = engine->CreateEntity(GameController::GAME_CONTROLLER_OBJECT_NAME);
    gc = e->AddComponent<GameController>();
    // Reads the field at each call, so a later change to now is seen. The captured pointer ties
    // the controller to this fixture, which must not be moved after Build.
    gc->nowSeconds = [this] { return now; };
    gc->IdleAndArenaOverlayCanvas = canvas;
    for (auto& c : gc->Characters) c = FixtureCharacter();
    for (int i = 0; i < 5; ++i) gc->Levels.push_back(FixtureLevel(1, 1));
    // Runs parallel to Levels and counts from 0: level 2 costs 7, which takes a full 200 down to
    // 193. The two win lists below also hold one entry per level.
    gc->LevelEnergyCosts = {5, 6, 7, 8, 9};
    gc->LevelWinBases = {100, 110, 120, 130, 140};
    gc->LevelWinVariations = {0, 3, 3, 3, 3};
    gc->IdleLevel = FixtureLevel(0, 0);
    gc->ArenaLevel = FixtureLevel(0, 0);
    gc->IdleLevelEnergyCost = 3;
    gc->ArenaLevelEnergyCost = 4;
    for (auto* label : {"gold", "energy", "timer", "base", "variation", "total", "claim", "accept", "before", "session",
                        "after", "canvas", "panelNormal", "panelIdle", "win", "lost"})
    {
      labels[label] = engine->CreateEntity(label);
      labels[label]->AddComponent<MenuLabel>();
    }
    gc->goldUpperRightCorner = labels["gold"];
    gc->energyUpperRightCorner = labels["energy"];
    gc->energyTimerText = labels["timer"];
    gc->baseGold = labels["base"];
    gc->variationGold = labels["variation"];
    gc->totalGold = labels["total"];
    gc->claimButton = labels["claim"];
    gc->acceptButton = labels["accept"];
    gc->beforeGold = labels["before"];
    gc->sessionGold = labels["session"];
    gc->afterGold = labels["after"];
    gc->engameCanvas = labels["canvas"];
    gc->endgameResultPanel_Normal = labels["panelNormal"];
    gc->endgameResultPanel_IdleAndArena = labels["panelIdle"];
    gc->winRibbon = labels["win"];
    gc->lostRibbon = labels["lost"];
    // Runs after the defaults, so a test can replace any of them, and still before start-up.
    if (configure) configure(*gc);
    engine->EndConstruction();
    return gc;
  }
  // Takes a name from the list in Build; indexing the map with another name would add a null
  // entity.
  std::string Shown(const char* label) { return gc->ShownText(labels[label]); }
  bool IsActive(const char* label) { return labels[label]->ActiveSelf(); }
  // An enemy outside the level (as the arena spawner brings them), marked by the controller's rule.
  StickmanGeneralController* LooseEnemy() {
    // Needs Build to have run, since the next line asks the controller for its player.
    StickmanGeneralController* s = AddIdleStickman(*engine->CreateEntity("Loose"), "LooseEnemy");
    s->Player = gc->Player();
    return s;
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine->Tick(dt);
  }
  std::map<std::string, Entity*> labels;
};

}  // namespace fb::test
