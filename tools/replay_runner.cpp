// replay_runner: plays an input script through the game headless and prints where the round
// ended up, for reviewers and for scripts that want a verdict without reading the store.
//
//   replay_runner [frostblade options] [--expect win|fail|none]
//
// It takes the program's own options (--level, --idle, --arena, --character, --start, --input,
// --seed, --frames, --dt, --data-dir); it always runs headless. Without --frames it runs 1200
// frames (10 seconds at the default frame time); without --data-dir it plays in a fresh
// temporary directory that it removes afterwards. The last round's outcome is "win" (a
// "level_complete" event), "fail" or "none". Exit code: 0, or 1 when --expect names another
// outcome; 2 for bad options or a malformed script.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "setup/game_setup.h"
#include "fighter/stickman_general_controller.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "platform/app/app_options.h"
#include "platform/core/engine.h"
#include "platform/core/input_script.h"
#include "platform/services/analytics_client.h"
#include "platform/store/settings_store.h"

namespace fb {
namespace {

namespace fs = std::filesystem;

constexpr int64_t DEFAULT_FRAMES = 1200;

// The switch has no default, so a compiler can warn when a new state is not handled; "?" covers a
// value outside the enumerators.
const char* StateName(GameController::GameState s) {
  switch (s) {
    case GameController::GameState::Menu: return "Menu";
    case GameController::GameState::Intro: return "Intro";
    case GameController::GameState::Active: return "Active";
    case GameController::GameState::End: return "End";
  }
  return "?";
}

// Each field brings its own leading space, so the text can follow an event's name directly and an
// event without fields adds nothing.
std::string FieldsText(const AnalyticsClient::Fields& fields) {
  std::string s;
  for (const auto& [k, v] : fields) s += " " + k + "=" + std::to_string(v);
  return s;
}

void PrintStickmen(Engine& engine) {
  for (const char* tag : {StickmanGeneralController::PLAYER_TAG, StickmanGeneralController::ENEMY_RAGDOLL_TAG}) {
    for (Entity* e : engine.FindAllWithTag(tag)) {
      auto* s = e->GetComponent<StickmanGeneralController>();
      // Tagged entities without the controller, and fighters that are only for show, are left out
      // of the report.
      if (!s || s->IsForShowOnly) continue;
      const glm::vec3 p = e->GetTransform().Position();
      std::printf("stickman %-12s %-8s %s at (%.2f, %.2f, %.2f)\n", e->Name().c_str(), s->IsPlayer ? "player" : "enemy",
                  s->IsDead() ? "dead" : "alive", p.x, p.y, p.z);
    }
  }
}

// Takes the arguments by value because it cuts its own option out of them before the program's
// parser sees the rest. Besides an unexpected outcome, exit code 1 also reports content or a data
// directory that cannot be used.
int Run(std::vector<std::string> args) {
  std::string expect;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--expect") continue;
    if (i + 1 >= args.size() || (args[i + 1] != "win" && args[i + 1] != "fail" && args[i + 1] != "none")) {
      std::fprintf(stderr, "replay_runner: --expect needs win, fail or none\n");
      return 2;
    }
    expect = args[i + 1];
    // Removes the option together with its value: "--level 2 --expect win" leaves "--level 2". The
    // erase shifts the later arguments down, so the loop stops here and only the first --expect is
    // taken.
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    break;
  }
  AppOptions opt;
  ParseResult pr = ParseAppOptions(args, &opt);
  // Help that was asked for goes to stdout with code 0; the same text after a bad option goes to
  // stderr with code 2.
  if (!pr.ok || opt.help) {
    if (!pr.ok) std::fprintf(stderr, "replay_runner: %s\n", pr.error.c_str());
    std::fprintf(pr.ok ? stdout : stderr,
                 "usage: replay_runner [frostblade options] [--expect win|fail|none]\n"
                 "Plays the game headless and prints the end state.\n\nfrostblade options:\n%s",
                 AppUsage().c_str());
    return pr.ok ? 0 : 2;
  }
  InputScript script;
  if (!opt.inputFile.empty()) {
    std::string err;
    if (!InputScript::Load(opt.inputFile, &script, &err)) {
      std::fprintf(stderr, "replay_runner: %s\n", err.c_str());
      return 2;
    }
  }
  GameSetup game = MakeGameSetup();
  // Comes before the data directory is chosen, so failing here leaves no temporary directory
  // behind.
  if (std::string contentError; !game.loadContent(&contentError)) {
    std::fprintf(stderr, "replay_runner: the game's content cannot be loaded: %s\n", contentError.c_str());
    return 1;
  }
  const bool tempDir = opt.dataDir.empty();
  // The random number makes it unlikely that two runs at the same time share a directory.
  const fs::path dir = tempDir ? fs::temp_directory_path() / ("replay-" + std::to_string(std::random_device{}()))
                               : fs::path(opt.dataDir);
  std::string err;
  auto store = SettingsStore::Open(dir, &err);
  if (!store) {
    std::fprintf(stderr, "replay_runner: cannot use the data directory '%s': %s\n", dir.c_str(), err.c_str());
    return 1;
  }

  EngineConfig cfg;
  cfg.headless = true;
  // The command line wins over the script, and the script over the fixed 1: a script with seed 7
  // run with --seed 3 uses 3. The chosen seed is printed below, so the run can be repeated.
  const uint32_t seed = opt.seed ? *opt.seed : script.seed ? *script.seed : 1u;
  cfg.seed = seed;
  cfg.dataDir = dir;
  int exitCode = 0;
  {
    // The engine lives in this inner block so that it is destroyed, along with what it owns,
    // before the temporary directory is deleted.
    Engine engine(cfg);
    engine.SetSettings(std::move(store));
    engine.screenSize = {opt.windowWidth, opt.windowHeight};
    game.install(engine, opt);
    std::vector<AnalyticsClient::Event> sent;
    // Hooked up before the scene loads, so events sent while it starts are collected too.
    if (auto* analytics = engine.GetModule<AnalyticsClient>())
      analytics->onSent = [&sent](const AnalyticsClient::Event& e) { sent.push_back(e); };
    engine.LoadSceneNow(opt.scene.empty() ? game.startScene : opt.scene);
    if (game.afterStart) game.afterStart(engine, opt);

    ScriptPlayer player(script);
    const int64_t frames = opt.frames ? *opt.frames : DEFAULT_FRAMES;
    float dt = opt.dt;
    int64_t frame = 0;
    // The counter outlives the loop because it is reported afterwards. A quit requested during
    // frame 299 ends the loop with 300 frames counted.
    for (; frame < frames && !engine.QuitRequested(); ++frame) {
      // Input goes in before the tick, so the frame sees its own events. The returned frame time
      // is passed back in on the next frame; --dt is only the starting value.
      dt = player.Apply(frame, engine.GetInput(), dt);
      engine.Tick(dt);
    }
    // What the round looks like before the quit hooks save it.
    std::printf("frames %lld, seed %u, scene loads %d\n", static_cast<long long>(frame), seed,
                engine.SceneLoadCount());
    std::string outcome = "none";
    // Without a controller object in the scene these lines are left out, and the outcome still
    // comes from the events.
    if (Entity* e = engine.Find(GameController::GAME_CONTROLLER_OBJECT_NAME)) {
      GameController& gc = *e->GetComponent<GameController>();
      std::printf("state %s, level type %d, level %s (index %d), max level index %d\n", StateName(gc.CurrentGameState),
                  static_cast<int>(gc.LevelTypeSelected()), GameController::GetLevelName(gc.CurrentLevelIndex()).c_str(),
                  gc.CurrentLevelIndex(), gc.MaxAvailableLevelIndex());
      std::printf("gold %d, energy %d, round result %d\n", gc.Gold(), gc.Energy(), gc.SessionGoldResultPrePanel());
      if (LevelSettings* ls = gc.CurrentLevelSettings())
        std::printf("listed enemies left %zu\n", ls->enemies.size());
    }
    PrintStickmen(engine);
    // Walks the events in the order sent, so the last deciding one stands: a fail, a restart and
    // then a level_complete give "win", while a restart at the very end gives "none".
    for (const auto& ev : sent) {
      std::printf("event %s%s\n", ev.name.c_str(), FieldsText(ev.fields).c_str());
      if (ev.name == GameController::EVENT_level_complete) outcome = "win";
      if (ev.name == GameController::EVENT_fail) outcome = "fail";
      if (ev.name == GameController::EVENT_level_start || ev.name == GameController::EVENT_restart) outcome = "none";
    }
    // Runs after the events were read, so whatever the quit hooks send changes neither the printed
    // list nor the outcome.
    engine.SendAppQuit();
    std::printf("outcome %s\n", outcome.c_str());
    if (!expect.empty() && expect != outcome) {
      std::fprintf(stderr, "replay_runner: expected %s, got %s\n", expect.c_str(), outcome.c_str());
      // Sets the code instead of returning, so the cleanup below still runs.
      exitCode = 1;
    }
  }
  // A directory named with --data-dir is kept. The error_code form does not throw on a failed
  // removal, so the verdict's exit code stands.
  if (tempDir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  return exitCode;
}

}  // namespace
}  // namespace fb

int main(int argc, char** argv) { return fb::Run(std::vector<std::string>(argv + 1, argv + argc)); }
