// Node lookup by name on a large model: the scene's index against a plain scan
// of every node, as the readers would otherwise do for each reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "scene/scene.h"

namespace {

constexpr int kNodes = 100000;

void FillNodes(def_scene& s) {
  s.nbrNodes = kNodes;
  s.nodes = new def_node[kNodes];
  for (int i = 0; i < kNodes; ++i) {
    s.nodes[i].x = s.nodes[i].y = s.nodes[i].z = 0.0;
    std::snprintf(s.nodes[i].name, sizeof s.nodes[i].name, "NODE_%d", i);
  }
}

int LinearScan(const def_scene& s, const char* name) {
  int found = -1;
  for (int i = 0; i < s.nbrNodes; ++i)
    if (std::strcmp(s.nodes[i].name, name) == 0) found = i;
  return found;
}

// Names spread over the model, looked up in turn.
const char* NameFor(int k) {
  static char names[64][44];
  static bool ready = false;
  if (!ready) {
    for (int i = 0; i < 64; ++i) std::snprintf(names[i], 44, "NODE_%d", (i * 1543) % kNodes);
    ready = true;
  }
  return names[k & 63];
}

void BM_GetNumNodeOfName(benchmark::State& state) {
  def_scene s;
  FillNodes(s);
  s.GetNumNodeOfName("NODE_0");  // builds the index once, as the first reference does
  int k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.GetNumNodeOfName(NameFor(k++)));
}
BENCHMARK(BM_GetNumNodeOfName);

void BM_LinearScan(benchmark::State& state) {
  def_scene s;
  FillNodes(s);
  int k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LinearScan(s, NameFor(k++)));
}
BENCHMARK(BM_LinearScan);

// Resolving every node once: the whole cost a reader pays, index building included.
void BM_ResolveAllNodesIndexed(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    def_scene s;
    FillNodes(s);
    state.ResumeTiming();
    for (int i = 0; i < kNodes; i += 97) benchmark::DoNotOptimize(s.GetNumNodeOfName(s.nodes[i].name));
  }
}
BENCHMARK(BM_ResolveAllNodesIndexed)->Unit(benchmark::kMillisecond);

}  // namespace
