#pragma once
// Runs the built frostblade program and the developer tools the way a player or a reviewer
// does, in data directories of the test's own (TempDir).
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace fb::test {

namespace fs = std::filesystem;

struct RunResult {
  int code;
  std::string output;  // stdout and stderr
};

// Runs a shell command line and collects what it printed on both streams.
inline RunResult RunCommand(const std::string& commandLine) {
  const std::string cmd = "SDL_AUDIODRIVER=dummy " + commandLine + " 2>&1";
  RunResult r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline RunResult Frostblade(const std::string& args) { return RunCommand(FB_BINARY_DIR "/src/program/frostblade " + args); }

// A program of tools/.
inline RunResult Tool(const std::string& name, const std::string& args) {
  return RunCommand(FB_BINARY_DIR "/tools/" + name + " " + args);
}

inline std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace fb::test
