#include "platform/app/app_runner.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include "platform/app/headless_loop.h"
#include "platform/app/replay_verification.h"
#include "platform/app/window_loop.h"
#include "platform/core/assets_dir.h"
#include "platform/core/engine.h"
#include "platform/core/input_script.h"
#include "platform/core/log.h"
#include "platform/core/replay_recorder.h"
#include "platform/store/settings_store.h"

namespace fb {

std::string DefaultDataDir() {
  char* p = SDL_GetPrefPath("", "frostblade");
  if (!p) return "./frostblade-data";
  std::string s = p;
  SDL_free(p);
  return s;
}

const char* AppVersion() { return FB_VERSION; }

int RunApp(const std::vector<std::string>& args, const GameSetup& game) {
  AppOptions opt;
  ParseResult pr = ParseAppOptions(args, &opt);
  if (!pr.ok) {
    std::fprintf(stderr, "frostblade: %s\n%s", pr.error.c_str(), AppUsage().c_str());
    return 2;
  }
  if (opt.help) {
    std::fputs(AppUsage().c_str(), stdout);
    // The folders this run would use, so a player knows where the saves are.
    std::printf("\nsaves:  %s\nassets: %s\n", (opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir).c_str(),
                AssetsDir().c_str());
    return 0;
  }
  if (opt.version) {
    std::printf("frostblade %s\n", AppVersion());
    return 0;
  }
  if (opt.checkLevels) return game.checkLevels ? game.checkLevels(opt) : 0;
  if (!opt.exportSave.empty()) return game.exportSave ? game.exportSave(opt) : 2;
  if (!opt.importSave.empty()) return game.importSave ? game.importSave(opt) : 2;
  if (!opt.verifyReplay.empty()) return VerifyReplay(opt, game);

  InputScript script;
  bool haveScript = false;
  if (!opt.inputFile.empty()) {
    std::string err;
    if (!InputScript::Load(opt.inputFile, &script, &err)) {
      std::fprintf(stderr, "frostblade: %s\n", err.c_str());
      return 2;
    }
    haveScript = true;
  }

  // A recording that cannot be written is found out now, not after the session is played.
  std::ofstream recordOut;
  if (!opt.recordFile.empty()) {
    recordOut.open(opt.recordFile, std::ios::binary | std::ios::trunc);
    if (!recordOut) {
      std::fprintf(stderr, "frostblade: --record %s: cannot be written (%s)\n", EscapeForLog(opt.recordFile, 4096).c_str(),
                   std::strerror(errno));
      return 2;
    }
  }

  if (game.loadContent) {
    std::string contentError;
    if (!game.loadContent(&contentError)) {
      std::fprintf(stderr, "frostblade: the game's content cannot be loaded: %s\n", contentError.c_str());
      return 1;
    }
  }
  if (game.checkOptions) {
    std::string why;
    if (!game.checkOptions(opt, &why)) {
      std::fprintf(stderr, "frostblade: %s\n", why.c_str());
      return 2;
    }
  }

  EngineConfig cfg;
  cfg.headless = opt.headless;
  uint32_t seed;
  if (opt.seed) {
    seed = *opt.seed;
  } else if (haveScript && script.seed) {
    seed = *script.seed;
  } else {
    seed = std::random_device{}();
    Log("random seed %u (replay with --seed %u)", seed, seed);
  }
  cfg.seed = seed;

  std::string dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
  cfg.dataDir = dataDir;
  std::string err;
  auto store = SettingsStore::Open(dataDir, &err);
  if (!store) {
    Log("cannot use the data directory '%s': %s", dataDir.c_str(), err.c_str());
    return 1;
  }

  // Every session is recorded from here on: --record writes it out at the end, and the game
  // can save it as a replay at the end of a round.
  const ReplayRecorder::Start recorded{FB_VERSION, seed, ChoiceArguments(opt), store->All()};
  Engine engine(cfg);
  engine.SetSettings(std::move(store));
  engine.screenSize = {opt.windowWidth, opt.windowHeight};
  ReplayRecorder* recorder = engine.AddModule<ReplayRecorder>(engine, recorded);
  if (game.install) game.install(engine, opt);

  // The window first: the scene is built for its real drawable size, and whatever the game
  // prepares on other threads meanwhile (sounds, pictures) overlaps the window's creation.
  if (!opt.headless && !OpenGameWindow(engine, opt)) return 1;
  engine.LoadSceneNow(opt.scene.empty() ? game.startScene : opt.scene);
  if (game.afterStart) game.afterStart(engine, opt);

  ScriptPlayer player(script);
  int rc;
  if (!opt.headless)
    rc = RunWindowed(engine, opt, haveScript ? &player : nullptr);
  else
    rc = RunHeadless(engine, opt, haveScript ? &player : nullptr);

  if (!opt.recordFile.empty()) {
    recordOut << recorder->Text();
    recordOut.close();
    if (!recordOut) {
      Log("could not write the recording to '%s'", EscapeForLog(opt.recordFile, 4096).c_str());
      if (rc == 0) rc = 1;
    }
  }
  return rc;
}

}  // namespace fb
