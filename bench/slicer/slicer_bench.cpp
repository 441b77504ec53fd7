// Cost of one sword cut. The snowball case is the one that matters in play: a 320-triangle
// icosphere cut through its centre at a slant, which should stay well under 50 us.
#include <benchmark/benchmark.h>

#include "platform/slicer/mesh_primitives.h"
#include "platform/slicer/mesh_slicer.h"

namespace {

void CutThroughCentre(benchmark::State& state, const fb::MeshData& mesh) {
  fb::MeshSlicer slicer;
  const glm::vec3 normal = glm::normalize(glm::vec3(0.35f, 1.0f, 0.2f));
  for (auto _ : state) {
    fb::SliceResult r = slicer.Slice(mesh, {0.0f, 0.0f, 0.0f}, normal, {0.0f, 0.0f, 1.0f, 1.0f});
    benchmark::DoNotOptimize(r);
  }
}

void BM_SliceSnowball(benchmark::State& state) { CutThroughCentre(state, fb::MakeIcosphere(0.5f, 2)); }
BENCHMARK(BM_SliceSnowball)->Unit(benchmark::kMicrosecond);

// A finer mesh, to see how the cost grows with the outline length.
void BM_SliceUvSphere64(benchmark::State& state) { CutThroughCentre(state, fb::MakeSphere(0.5f, 64, 32)); }
BENCHMARK(BM_SliceUvSphere64)->Unit(benchmark::kMicrosecond);

}  // namespace
