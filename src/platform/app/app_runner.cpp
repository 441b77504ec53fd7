#include "platform/app/app_runner.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

// The commit this build was made from, written at build time (FB_BUILD_COMMIT).
#include "build_commit.h"
#include "platform/app/browser_page.h"
#include "platform/app/headless_loop.h"
#include "platform/app/replay_verification.h"
#include "platform/app/window_loop.h"
#include "platform/core/assets_dir.h"
#include "platform/core/engine.h"
#include "platform/core/input_script.h"
#include "platform/core/log.h"
#include "platform/core/replay_recorder.h"
#include "platform/store/data_folder_lock.h"
#include "platform/store/settings_store.h"

namespace fb {

std::string DefaultDataDir(std::string* why) {
  // In a browser: the folder the page backs with its storage.
  if (std::string web = BrowserDataDir(); !web.empty()) return web;
  // Never a folder of the working directory instead: saves written there would be lost to the
  // next launch from anywhere else.
  char* p = SDL_GetPrefPath("", "frostblade");
  if (!p) {
    if (why) *why = SDL_GetError();
    return "";
  }
  std::string s = p;
  SDL_free(p);
  return s;
}

std::string ChosenDataDir(const std::string& given) {
  if (!given.empty()) return given;
  std::string why;
  std::string dir = DefaultDataDir(&why);
  if (dir.empty())
    std::fprintf(stderr, "frostblade: the per-user data folder cannot be made (%s); name one with --data-dir\n",
                 why.c_str());
  return dir;
}

const char* AppVersion() { return FB_VERSION; }

namespace {

// Where --record writes: FILE.part beside FILE, made at start (so a folder that cannot hold
// a file, a pipe, a device or a file of /proc is refused before the session is played) and
// renamed over FILE at the end, so FILE is never half a recording.
class RecordTarget {
 public:
  ~RecordTarget() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(part_.c_str());
  }
  bool Open(const std::string& file, std::string* why) {
    struct stat st {};
    // An existing FILE must be a regular file: a pipe would block the end of the run, a
    // device (/dev/full) take or refuse the text only then.
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      *why = S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
      return false;
    }
    file_ = file;
    part_ = file + ".part";
    // Non-blocking, so that a pipe in the .part's place is refused rather than waited on.
    fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      *why = std::strerror(errno);
      return false;
    }
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      *why = part_ + " is not a regular file";
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    return true;
  }
  bool Finish(const std::string& text, std::string* why) {
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        *why = errno == ENOSPC ? "the disk is full" : std::strerror(errno);
        return false;
      }
      done += static_cast<size_t>(n);
    }
    const bool ok = ::fsync(fd_) == 0 || errno == EINVAL;
    const int closed = ::close(fd_);
    fd_ = -1;
    if (!ok || closed != 0 || ::rename(part_.c_str(), file_.c_str()) != 0) {
      *why = errno == ENOSPC ? "the disk is full" : std::strerror(errno);
      ::unlink(part_.c_str());
      return false;
    }
    return true;
  }

 private:
  std::string file_, part_;
  int fd_ = -1;
};

// Holds the data folder for the whole run, so that a second copy of the game cannot write
// over this one's progress. `create` makes the folder first (a run that will create the
// store). When the folder cannot be made or locked for another reason than a second game,
// the run goes on and the store reports what is wrong. False when another game holds it:
// said on stderr, and in a message box for a windowed run, which has no terminal to read.
bool HoldDataFolder(const std::string& dir, bool create, bool windowed, std::unique_ptr<DataFolderLock>* held) {
  std::error_code ec;
  if (create) std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) return true;
  std::string why;
  bool elsewhere = false;
  *held = DataFolderLock::Acquire(dir, &why, &elsewhere);
  if (*held || !elsewhere) return true;
  std::fprintf(stderr, "frostblade: %s; close it first\n", why.c_str());
  if (windowed) {
    const std::string text = "Frostblade is already running on this data folder:\n" + dir + "\n\nClose it first.";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Frostblade", text.c_str(), nullptr);
  }
  return false;
}

}  // namespace

int RunApp(const std::vector<std::string>& programArgs, const GameSetup& game) {
  // A page takes its options from its address, in the same words (browser_page.h).
  std::vector<std::string> args = programArgs;
  for (std::string& a : ArgsFromQuery(PageQuery())) args.push_back(std::move(a));
  AppOptions opt;
  ParseResult pr = ParseAppOptions(args, &opt);
  if (!pr.ok) {
    std::fprintf(stderr, "frostblade: %s\n%s", pr.error.c_str(), AppUsage().c_str());
    return 2;
  }
  if (opt.help) {
    std::fputs(AppUsage().c_str(), stdout);
    // The folders this run would use, so a player knows where the saves are.
    std::string why;
    const std::string saves = opt.dataDir.empty() ? DefaultDataDir(&why) : opt.dataDir;
    std::printf("\nsaves:  %s\nassets: %s\n", saves.empty() ? ("none, the per-user folder cannot be made: " + why).c_str() : saves.c_str(),
                AssetsDir().c_str());
    return 0;
  }
  if (opt.version) {
    std::printf("frostblade %s (commit %s)\n", AppVersion(), FB_BUILD_COMMIT);
    return 0;
  }
  if (opt.checkLevels) return game.checkLevels ? game.checkLevels(opt) : 0;
  std::unique_ptr<DataFolderLock> folderLock;
  // A replay check plays in a folder of its own; everything else needs the player's.
  const std::string chosenDataDir = opt.verifyReplay.empty() ? ChosenDataDir(opt.dataDir) : std::string();
  if (opt.verifyReplay.empty() && chosenDataDir.empty()) return 1;
  if (!opt.exportSave.empty() || !opt.importSave.empty()) {
    if (!HoldDataFolder(chosenDataDir, !opt.importSave.empty(), false, &folderLock)) return 1;
    return !opt.exportSave.empty() ? (game.exportSave ? game.exportSave(opt) : 2)
                                   : (game.importSave ? game.importSave(opt) : 2);
  }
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
  RecordTarget recordTarget;
  if (!opt.recordFile.empty()) {
    std::string why;
    if (!recordTarget.Open(opt.recordFile, &why)) {
      std::fprintf(stderr, "frostblade: --record %s: cannot be written (%s)\n", EscapeForLog(opt.recordFile, 4096).c_str(),
                   why.c_str());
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

  const std::string& dataDir = chosenDataDir;
  cfg.dataDir = dataDir;
  if (!HoldDataFolder(dataDir, true, !opt.headless, &folderLock)) return 1;
  std::string err;
  auto store = SettingsStore::Open(dataDir, &err);
  if (!store) {
    std::fprintf(stderr, "frostblade: cannot use the data directory '%s': %s\n", EscapeForLog(dataDir, 4096).c_str(),
                 err.c_str());
    return 1;
  }

  // A page's save buttons do what the two options do, on this data directory.
  if (!BrowserDataDir().empty())
    SetPageSaveCalls({[&game, opt, dataDir](const std::string& file) {
                      AppOptions o = opt;
                      o.dataDir = dataDir;
                      o.exportSave = file;
                      return game.exportSave ? game.exportSave(o) : 2;
                    },
                    [&game, opt, dataDir](const std::string& file) {
                      AppOptions o = opt;
                      o.dataDir = dataDir;
                      o.importSave = file;
                      return game.importSave ? game.importSave(o) : 2;
                    }});

  // Every session is recorded from here on: --record writes it out at the end, and the game
  // can save it as a replay at the end of a round.
  const ReplayRecorder::Start recorded{FB_VERSION, FB_BUILD_COMMIT, seed, ChoiceArguments(opt), store->All()};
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

  // A run that played progress it could not keep must not look like a success.
  if (const int failed = engine.Settings().FailedWrites()) {
    Log("progress could not be saved: %s (%d failed writes)", engine.Settings().LastWriteFailure().c_str(), failed);
    if (rc == 0) rc = 1;
  }
  if (!opt.recordFile.empty()) {
    std::string why;
    if (!recordTarget.Finish(recorder->Text(), &why)) {
      Log("could not write the recording to '%s': %s", EscapeForLog(opt.recordFile, 4096).c_str(), why.c_str());
      if (rc == 0) rc = 1;
    }
  }
  return rc;
}

}  // namespace fb
