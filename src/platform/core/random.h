#pragma once
// The engine's one uniform random generator. Unseeded by default (drawn from the OS);
// seeding makes runs and replays reproducible. The draws are defined here rather than with
// the standard distributions, whose results differ between standard libraries.
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace fb {

class Random {
 public:
  Random();
  explicit Random(uint32_t seed) { Seed(seed); }
  void Seed(uint32_t seed) {
    seed_ = seed;
    gen_.seed(seed);
  }
  uint32_t GetSeed() const { return seed_; }

  // Uniform in [0, 1], both ends possible.
  float Value() { return static_cast<float>(static_cast<double>(gen_()) / 4294967295.0); }
  // Uniform float in [a, b], either end possible.
  float Range(float a, float b) { return a + (b - a) * Value(); }
  // Uniform integer from a to b, b excluded; a when b <= a.
  int Range(int a, int b) {
    if (b <= a) return a;
    uint64_t n = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(gen_()) * n) >> 32));
  }
  // A point inside the unit sphere.
  glm::vec3 InsideUnitSphere();
  glm::vec3 OnUnitSphere();

 private:
  std::mt19937 gen_;
  uint32_t seed_ = 0;
};

}  // namespace fb
