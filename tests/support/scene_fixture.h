#pragma once
// The game's scene as the program builds it, in process and headless, in a data directory of
// its own (or one the test keeps): scripted pointer and key input, frames at the program's 120
// per second, and the session controller found afresh after every reload.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "setup/game_setup.h"
#include "game/game_controller.h"
#include "platform/app/app_options.h"
#include "platform/core/engine.h"
#include "platform/services/analytics_client.h"
#include "platform/store/settings_store.h"
#include "support/temp_dir.h"

namespace fb::test {

namespace fs = std::filesystem;

struct SceneGame {
  static constexpr float FRAME = 1.0f / 120.0f;
  static constexpr int SCREEN_W = 540, SCREEN_H = 1170;

  // `prepare` fills the store before the scene loads (a player's earlier progress). The game
  // keeps its saves in a directory of its own, removed with it, unless `dataDir` names one.
  // `screen`: the drawable pixels the window opens with, before the scene starts.
  explicit SceneGame(AppOptions opt = {}, std::function<void(SettingsStore&)> prepare = {},
                     const fs::path& dataDir = {}, glm::ivec2 screen = {SCREEN_W, SCREEN_H})
      : ownDir(dataDir.empty() ? std::make_unique<TempDir>("scene") : nullptr),
        dir(ownDir ? ownDir->Path() : dataDir),
        engine(Config(dir, opt.seed.value_or(3))) {
    engine.SetSettings(SettingsStore::Open(dir, nullptr));
    engine.screenSize = screen;
    if (prepare) prepare(engine.Settings());
    setup = MakeGameSetup();
    setup.install(engine, opt);
    engine.GetModule<AnalyticsClient>()->onSent = [this](const AnalyticsClient::Event& e) { sent.push_back(e); };
    engine.LoadSceneNow(setup.startScene);
    if (setup.afterStart) setup.afterStart(engine, opt);
    Frames(1);
  }
  // On a data directory that already holds files (a player's earlier saves, a damaged store),
  // kept afterwards for the test to look at.
  SceneGame(const fs::path& dataDir, AppOptions opt, std::function<void(SettingsStore&)> prepare = {})
      : SceneGame(std::move(opt), std::move(prepare), dataDir) {}
  static EngineConfig Config(const fs::path& d, uint32_t seed) {
    EngineConfig c;
    c.seed = seed;
    c.dataDir = d;
    c.headless = true;
    return c;
  }

  GameController& Gc() {
    return *engine.Find(GameController::GAME_CONTROLLER_OBJECT_NAME)->GetComponent<GameController>();
  }
  SettingsStore& Store() { return engine.Settings(); }
  // What the game reported, in order (the client itself keeps nothing once written).
  const std::vector<AnalyticsClient::Event>& Sent() { return sent; }
  int CountSent(const std::string& name) {
    int n = 0;
    for (const auto& e : Sent()) n += e.name == name;
    return n;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(FRAME);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
  void Escape() {
    engine.GetInput().QueueKey(Key::Escape);
    Frames(1);
  }
  // A tap at pixels from the TOP-left, as the debug panel lays itself out: the pointer moves
  // there first (the debug GUI wants a hover), then presses and releases.
  void TapFromTop(float x, float y) {
    const glm::vec2 p{x, SCREEN_H - y};
    engine.GetInput().QueuePointerMove(p);
    Frames(1);
    engine.GetInput().QueuePointerDown(p);
    Frames(2);
    engine.GetInput().QueuePointerUp(p);
    Frames(2);
  }
  // A swipe in pixels from the bottom-left, over a few frames.
  void Swipe(glm::vec2 from, glm::vec2 to) {
    engine.GetInput().QueuePointerDown(from);
    Frames(2);
    engine.GetInput().QueuePointerMove(to);
    Frames(2);
    engine.GetInput().QueuePointerUp(to);
    Frames(1);
  }

  std::unique_ptr<TempDir> ownDir;
  fs::path dir;
  Engine engine;
  GameSetup setup;
  std::vector<AnalyticsClient::Event> sent;
};

}  // namespace fb::test
