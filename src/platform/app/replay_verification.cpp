/*
 * Replays a recorded session and checks that its last round ends as the recording says.
 * VerifyReplay first refuses a file it cannot judge, before any content is loaded or folder made.
 * It then fills a store in a ScratchDir with the recorded values, builds an engine with the
 * recorded seed and options, and lets RunHeadless feed it the scripted input. A second
 * ReplayRecorder watches that run, and Compare sets its last round end against the one in the
 * file.
 */
#include "platform/app/replay_verification.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

// The commit this build was made from, written at build time (FB_BUILD_COMMIT).
#include "build_commit.h"
#include "platform/app/headless_loop.h"
#include "platform/core/engine.h"
#include "platform/core/input_script.h"
#include "platform/core/log.h"
#include "platform/core/replay_recorder.h"
#include "platform/store/settings_store.h"

namespace fb {

namespace {

namespace fs = std::filesystem;

// A data directory for the replay alone, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "frostblade-verify-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place. On failure path_ stays empty, which
    // VerifyReplay tests before going on.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, or while the other object still uses it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Returns the exit code along with printing, so each check can refuse in one statement.
int Refuse(const std::string& message) {
  std::fprintf(stderr, "frostblade: %s\n", message.c_str());
  return 2;
}

std::string Shown(const std::string& text) { return EscapeForLog(text, 4096); }

bool EndsWithNewline(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char last = 0;
  // On an empty or unreadable file the seek or the read fails, and the answer is false.
  return in.seekg(-1, std::ios::end) && in.get(last) && last == '\n';
}

// Prints the replayed round's fields against the recorded ones; true when they all match.
bool Compare(const InputScript::RoundEnd& recorded, const InputScript::RoundEnd& replayed) {
  // Fields are struck off this copy as the replay produces them; what remains at the end was
  // recorded but not replayed.
  std::map<std::string, std::string> want(recorded.fields.begin(), recorded.fields.end());
  std::string differences;
  auto differ = [&](const std::string& name, const std::string& got, const std::string& was) {
    // A recorded gold of 15 replayed as 12 adds "gold 12 (recorded 15)"; later differences follow
    // after a comma.
    differences += (differences.empty() ? "" : ", ") + name + " " + got + " (recorded " + was + ")";
  };
  for (const auto& [name, value] : replayed.fields) {
    auto it = want.find(name);
    const std::string was = it == want.end() ? "nothing" : it->second;
    std::printf("  %s %s%s\n", Shown(name).c_str(), Shown(value).c_str(),
                was == value ? "" : (" (recorded " + Shown(was) + ")").c_str());
    if (was != value) differ(Shown(name), Shown(value), Shown(was));
    if (it != want.end()) want.erase(it);
  }
  for (const auto& [name, value] : want) {
    std::printf("  %s nothing (recorded %s)\n", Shown(name).c_str(), Shown(value).c_str());
    differ(Shown(name), "nothing", Shown(value));
  }
  // The frame counts as well: equal fields reached on another frame are still a difference.
  if (replayed.frame != recorded.frame)
    differ("the round ended on frame", std::to_string(replayed.frame), std::to_string(recorded.frame));
  if (differences.empty()) {
    std::printf("the replay matches the recording: its last round ended on frame %lld as recorded\n",
                static_cast<long long>(recorded.frame));
    return true;
  }
  std::printf("the replay differs from the recording: %s\n", differences.c_str());
  return false;
}

}  // namespace

int VerifyReplay(const AppOptions& opt, const GameSetup& game) {
  const std::string file = Shown(opt.verifyReplay);
  InputScript script;
  std::string error;
  if (!InputScript::Load(opt.verifyReplay, &script, &error)) return Refuse("--verify-replay: " + error);
  // Every line of a recording ends in a newline: a last line without one was cut short (a
  // copy stopped part-way), and the value it ends with may be half of the recorded one.
  if (!EndsWithNewline(opt.verifyReplay))
    return Refuse(file + ": its last line is cut short, so it is not a whole recording");
  if (!script.version) return Refuse(file + ": not a session recording (it names no version of the game)");
  if (*script.version != FB_VERSION)
    return Refuse(file + ": recorded by version " + Shown(*script.version) + " of the game; this is version " +
                  FB_VERSION + ", which may play it differently, so it is not replayed");
  // The same version number covers many builds; only the same commit plays a round the same.
  if (!script.commit || *script.commit != FB_BUILD_COMMIT)
    return Refuse(file + ": recorded by commit " + (script.commit ? Shown(*script.commit) : std::string("(none named)")) +
                  " of the game; this is commit " + FB_BUILD_COMMIT + ", which may play it differently, so it is not replayed");
  if (!script.seed) return Refuse(file + ": the recording has no seed");
  if (!script.roundEnd) return Refuse(file + ": no round ended in this recording, so there is nothing to verify");
  // The replay runs on these recorded options; of the caller's own, only the file name is used.
  AppOptions recorded;
  const ParseResult choices = ParseAppOptions(script.options, &recorded);
  if (!choices.ok) return Refuse(file + ": its recorded options: " + choices.error);

  if (game.loadContent && !game.loadContent(&error)) {
    std::fprintf(stderr, "frostblade: the game's content cannot be loaded: %s\n", error.c_str());
    return 1;
  }
  // Declared before the engine, so it is destroyed after it: the folder goes only once the engine
  // that was given the store is gone.
  const ScratchDir dir;
  if (dir.Path().empty()) {
    std::fprintf(stderr, "frostblade: cannot make a temporary data directory for the replay\n");
    return 1;
  }
  auto store = SettingsStore::Open(dir.Path(), &error);
  // The recorded values must be in place before the engine takes the store, since the session
  // began from them.
  if (!store || !store->ReplaceAll(script.store, &error)) {
    std::fprintf(stderr, "frostblade: cannot set up the replay's store: %s\n", error.c_str());
    return 1;
  }

  EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = *script.seed;
  cfg.dataDir = dir.Path();
  Engine engine(cfg);
  engine.SetSettings(std::move(store));
  engine.screenSize = {recorded.windowWidth, recorded.windowHeight};
  // Records the replay itself, started from the script's seed, options and stored values; its
  // LastRoundEnd is what gets compared.
  ReplayRecorder* replay =
      engine.AddModule<ReplayRecorder>(engine, ReplayRecorder::Start{FB_VERSION, FB_BUILD_COMMIT, *script.seed, script.options, script.store, false});
  if (game.install) game.install(engine, recorded);
  engine.LoadSceneNow(recorded.scene.empty() ? game.startScene : recorded.scene);
  if (game.afterStart) game.afterStart(engine, recorded);

  // Changed only now, so install and afterStart have received the options as they were recorded.
  recorded.headless = true;
  // Frames count from 0 and RunHeadless stops at this number: a last scripted frame of 99 gives
  // 100 frames, 0 to 99. It replaces a frame limit among the recorded options.
  recorded.frames = script.LastFrame() + 1;
  std::printf("replaying %s: version %s, seed %u, %lld frames\n", file.c_str(), FB_VERSION, *script.seed,
              static_cast<long long>(*recorded.frames));
  ScriptPlayer player(script);
  RunHeadless(engine, recorded, &player);
  // Without a round end there is nothing to hand to Compare, so this must come before the
  // dereference below.
  if (!replay->LastRoundEnd()) {
    std::printf("the replay differs from the recording: no round ended (the recording's last round ended on frame "
                "%lld)\n",
                static_cast<long long>(script.roundEnd->frame));
    return 1;
  }
  return Compare(*script.roundEnd, *replay->LastRoundEnd()) ? 0 : 1;
}

}  // namespace fb
