// memory_probe: what the game keeps in memory, as a reviewer checks it.
//
//   memory_probe reloads [N] [--gl]     loads the game's scene N times (1000 by default) the
//                                       way CLAIM does, and prints the resident set size after
//                                       the first load and after the last
//   memory_probe arena [SECONDS] [--gl] plays the arena round with thirty enemies fighting a
//                                       player they cannot kill for SECONDS (30 by default),
//                                       and prints the peak resident set size of the process
//   memory_probe window [FRAMES]        runs the game in a 540x1170 window at its main menu for
//                                       FRAMES frames (600 by default) beside bare_gl_window, a
//                                       window of the same size made from SDL and OpenGL alone,
//                                       three of each in turn, and prints the median peak
//                                       resident set size of each and their difference
//
// Headless by default; --gl draws every frame offscreen at the phone's size (SDL's offscreen
// driver when none is chosen), so the renderer's and the UI's memory count too. Each run plays
// in a fresh temporary data directory that it removes afterwards. Exit code 0; 1 when the arena
// round ended or emptied before its time (its figure would not be the busiest); 2 for bad
// arguments.
#include <malloc.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "setup/game_setup.h"
#include "fighter/stickman_general_controller.h"
#include "game/game_controller.h"
#include "platform/app/app_options.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/gl_surface.h"
#include "platform/render/render_module.h"
#include "platform/store/settings_store.h"
#include "spawning/arena_spawner.h"

namespace fb {
namespace {

namespace fs = std::filesystem;
using SGC = StickmanGeneralController;

constexpr float FRAME = 1.0f / 120.0f;
constexpr int ARENA_ENEMIES = 30;

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double StatusMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
  return 0;
}

// What the program's heap holds in live blocks, in megabytes: unlike the resident size, it
// does not keep what the allocator took once and holds on to.
double HeapInUseMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

struct Game {
  Game(const AppOptions& opt, bool gl) : dir(fs::temp_directory_path() / ("memory-" + std::to_string(std::random_device{}()))) {
    if (gl) {
      const double before = StatusMb("VmRSS");
      std::string err;
      surface = GlSurface::Create(opt.windowWidth, opt.windowHeight, &err);
      if (!surface)
        std::fprintf(stderr, "memory_probe: no OpenGL context (%s); running headless\n", err.c_str());
      else
        std::printf("resident before the GL context: %.1f MB, with it alone: %.1f MB\n", before, StatusMb("VmRSS"));
    }
    EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 1;
    cfg.dataDir = dir;
    engine = std::make_unique<Engine>(cfg);
    std::string err;
    auto store = SettingsStore::Open(dir, &err);
    if (store) engine->SetSettings(std::move(store));
    engine->screenSize = {opt.windowWidth, opt.windowHeight};
    setup = MakeGameSetup();
    setup.install(*engine, opt);
    engine->LoadSceneNow(setup.startScene);
    if (setup.afterStart) setup.afterStart(*engine, opt);
  }
  ~Game() {
    engine.reset();
    surface.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine->Tick(FRAME);
      if (surface) engine->GetModule<RenderModule>()->Finish();
    }
  }
  GameController& Gc() { return *engine->Find(GameController::GAME_CONTROLLER_OBJECT_NAME)->GetComponent<GameController>(); }

  fs::path dir;
  std::unique_ptr<GlSurface> surface;
  std::unique_ptr<Engine> engine;
  GameSetup setup;
};

int Reloads(int count, bool gl) {
  AppOptions opt;
  Game g(opt, gl);
  g.Frames(2);
  double first = 0, firstHeap = 0;
  for (int i = 1; i <= count; ++i) {
    // As CLAIM does: save, report, and load the scene again at the end of the frame.
    g.Gc().SaveAndRestart();
    g.Frames(3);
    if (i == 1) first = StatusMb("VmRSS"), firstHeap = HeapInUseMb();
    if (i == 10 || i == 100 || (i % 250 == 0 && i < count))
      std::printf("  after %4d: resident %.1f MB, heap in use %.2f MB\n", i, StatusMb("VmRSS"), HeapInUseMb());
  }
  const double last = StatusMb("VmRSS"), lastHeap = HeapInUseMb();
  std::printf("%d reloads%s: resident %.1f MB after the first, %.1f MB after the last (%+.1f MB); peak %.1f MB; "
              "heap in use %.2f MB, then %.2f MB (%+.2f MB)\n",
              count, g.surface ? " (rendered)" : "", first, last, last - first, StatusMb("VmHWM"), firstHeap, lastHeap,
              lastHeap - firstHeap);
  return 0;
}

int Arena(float seconds, bool gl) {
  AppOptions opt;
  opt.arena = true;
  opt.start = true;
  Game g(opt, gl);
  // The first swipe starts the round.
  Input& in = g.engine->GetInput();
  in.QueuePointerDown({270, 400});
  g.Frames(2);
  in.QueuePointerMove({320, 700});
  g.Frames(2);
  in.QueuePointerUp({320, 700});
  g.Frames(1);
  SGC* player = g.Gc().Player();
  // The enemies' swords pass through the player, so the round goes on.
  for (const auto& e : g.engine->Entities())
    if (e->CompareTag(SGC::PLAYER_RAGDOLL_BONE_TAG)) e->SetTag("Untouchable");
  ArenaSpawner& spawner = *g.Gc().LevelObject()->GetComponentInChildren<ArenaSpawner>();
  Random& random = g.engine->GetRandom();
  const int frames = static_cast<int>(seconds / FRAME);
  int spawned = 0, alive = 0;
  for (int f = 0; f < frames; ++f) {
    alive = 0;
    for (const auto& e : g.engine->Entities())
      if (auto* s = e->IsAlive() ? e->GetComponent<SGC>() : nullptr) alive += !s->IsPlayer && !s->IsDead() && !s->IsForShowOnly;
    for (int n = alive; n < ARENA_ENEMIES; ++n) {
      Entity* e = g.engine->Instantiate(spawner.characterPrefabs[static_cast<size_t>(n) % spawner.characterPrefabs.size()],
                                        {random.Range(-3.5f, 3.5f), ArenaSpawner::SPAWN_HEIGHT, random.Range(-6.0f, 8.0f)});
      auto* s = e->GetComponent<SGC>();
      s->Player = player;
      s->IsPlayer = false;
      ++spawned;
    }
    g.Frames(1);
  }
  // A figure from a round that ended early, or never filled, would not be the busiest.
  const bool fighting = g.Gc().IsGameActive() && alive >= ARENA_ENEMIES - 1;
  std::printf("arena round, %d enemies (%d brought in), %.0f s%s: peak resident %.1f MB, resident now %.1f MB%s\n",
              ARENA_ENEMIES, spawned, seconds, g.surface ? " (rendered)" : "", StatusMb("VmHWM"), StatusMb("VmRSS"),
              fighting ? "" : " -- the round did not stay busy");
  return fighting ? 0 : 1;
}

extern "C" char** environ;

// Runs `argv` (no shell) and returns its peak resident set size in megabytes, or a negative
// number when it could not be started or failed.
double ChildPeakMb(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The children's talk would bury the figures.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, args[0], &quiet, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (err != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double Median3(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[1];
}

int Window(int frames) {
  // The game and the floor sit beside this program in the build.
  const fs::path tools = fs::read_symlink("/proc/self/exe").parent_path();
  const std::string game = (tools.parent_path() / "src" / "program" / "frostblade").string();
  const std::string bare = (tools / "bare_gl_window").string();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // a device that plays, so the music is made
  const std::string size = "540x1170", count = std::to_string(frames);
  std::vector<double> games, bares;
  for (int run = 0; run < 3; ++run) {
    const fs::path dir = fs::temp_directory_path() / ("memory-window-" + std::to_string(std::random_device{}()));
    bares.push_back(ChildPeakMb({bare, size, count}));
    games.push_back(ChildPeakMb({game, "--frames", count, "--window", size, "--data-dir", dir.string()}));
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  if (*std::min_element(games.begin(), games.end()) < 0 || *std::min_element(bares.begin(), bares.end()) < 0) {
    std::fprintf(stderr, "memory_probe: %s or %s did not run to the end\n", game.c_str(), bare.c_str());
    return 1;
  }
  const double g = Median3(games), b = Median3(bares);
  std::printf("window %s, main menu, %d frames: peak resident %.1f MB; a bare SDL + OpenGL window %.1f MB (%+.1f MB); "
              "medians of three each, in turn\n",
              size.c_str(), frames, g, b, g - b);
  return 0;
}

int Run(const std::vector<std::string>& args) {
  auto usage = [] {
    std::fprintf(stderr, "usage: memory_probe reloads [N] [--gl] | memory_probe arena [SECONDS] [--gl] | memory_probe window [FRAMES]\n");
    return 2;
  };
  if (args.empty()) return usage();
  bool gl = false;
  std::string number;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--gl")
      gl = true;
    else if (number.empty())
      number = args[i];
    else
      return usage();
  }
  char* end = nullptr;
  const double value = number.empty() ? 0 : std::strtod(number.c_str(), &end);
  if (!number.empty() && (*end || value <= 0)) return usage();
  if (args[0] == "reloads") return Reloads(number.empty() ? 1000 : static_cast<int>(value), gl);
  if (args[0] == "window" && !gl) return Window(number.empty() ? 600 : static_cast<int>(value));
  if (args[0] == "arena") return Arena(number.empty() ? 30.0f : static_cast<float>(value), gl);
  return usage();
}

}  // namespace
}  // namespace fb

int main(int argc, char** argv) { return fb::Run(std::vector<std::string>(argv + 1, argv + argc)); }
