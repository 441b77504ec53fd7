// Writes every clip of the game's clip library to <dir>/<clip>.wav and prints how long the
// library took to build, so the sounds can be auditioned and checked with sox.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/clip_library.h"
#include "platform/audio/wav_file.h"

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "/tmp/frostblade_sounds";
  std::filesystem::create_directories(dir);
  const auto start = std::chrono::steady_clock::now();
  fb::ClipLibrary library;
  library.Build();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("built clip library in %.1f ms\n", ms);
  for (const std::string& name : library.Names()) {
    for (const fb::AudioClip& clip : library.List(name)) {
      std::string error;
      const std::filesystem::path path = dir / (clip.name + ".wav");
      if (!fb::WriteWav(clip, path, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      std::printf("%-20s %6.3f s  %d ch\n", clip.name.c_str(), clip.LengthSeconds(), clip.channels);
    }
  }
  return 0;
}
