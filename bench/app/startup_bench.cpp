// Cold start: the time from starting the program to the end of its first frame, headless and
// in a window on the software renderer (SDL's offscreen driver with Mesa's llvmpipe), each run
// in a fresh data directory as on a first launch. The program prints when its first frame is
// done (--timing) on the same monotonic clock as this parent reads before starting it; the
// runs of both kinds alternate, so load from elsewhere falls on both alike.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/bench_median.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double NowMs() { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); }

// Starts the program with `args`, returns milliseconds from just before the start to its
// first frame (negative if it printed none), and waits for it to end.
double TimeToFirstFrame(std::vector<std::string> args, const std::vector<std::string>& env) {
  const fs::path dir = fs::temp_directory_path() / ("fb-start-" + std::to_string(std::random_device{}()));
  args.insert(args.begin(), FB_BINARY_DIR "/src/program/frostblade");
  args.insert(args.end(), {"--frames", "1", "--timing", "--data-dir", dir.string()});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings(env);
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  pid_t pid = 0;
  const double started = NowMs();
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  while (rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
  const char* at = std::strstr(text.c_str(), "first frame done at ");
  if (!at) return -1;
  return std::strtod(at + std::strlen("first frame done at "), nullptr) - started;
}

using fb::bench::Median;

void BM_ColdStart(benchmark::State& state) {
  // Odd iterations headless, even ones in a window: both kinds share whatever else the machine
  // is doing. The two counters are the medians of each kind.
  std::vector<double> headless, windowed;
  int i = 0;
  for (auto _ : state) {
    const bool window = i++ % 2;
    const double ms = window ? TimeToFirstFrame({}, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"})
                             : TimeToFirstFrame({"--headless"}, {});
    if (ms < 0) {
      state.SkipWithError("the program printed no first frame");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    (window ? windowed : headless).push_back(ms);
  }
  state.counters["headless_ms"] = Median(headless);
  state.counters["window_ms"] = Median(windowed);
}
BENCHMARK(BM_ColdStart)->Iterations(14)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
