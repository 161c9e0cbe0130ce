// Reading a shape without drawing: a pick on a 100,000-node model (CPU
// time against its 50 ms target), and the cost of finding a recorded
// animation's largest displacement while its images are counted (the
// counting pass with it against the pass without it, on the largest example
// animation). Each figure is printed beside its target.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "readers/geometry.h"
#include "readers/volume.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"
#include "view/pick.h"

namespace {

// 40 x 50 x 50 nodes (100,000) on a 1-unit grid, in the canvas's middle.
class Grid final : public def_scene {
 public:
  Grid() {
    nbrNodes = 40 * 50 * 50;
    nodes = new def_node[nbrNodes];
    int n = 0;
    for (int k = 0; k < 50; ++k)
      for (int j = 0; j < 50; ++j)
        for (int i = 0; i < 40; ++i, ++n) {
          nodes[n].x = i, nodes[n].y = j, nodes[n].z = k;
          std::snprintf(nodes[n].name, sizeof nodes[n].name, "N%d", n);
        }
    xMin = yMin = zMin = 0.0f;
    xMax = 39.0f, yMax = zMax = 49.0f;
  }
};

void BM_Pick100000(benchmark::State& state) {
  Grid g;
  n_scene = 0;
  Add_Scene(&g);
  SetShowNodesOn();
  SetNodeRadius(0.2);
  _GLOB_W = 700, _GLOB_H = 409;
  _CENTER_X = 19.5f, _CENTER_Y = 24.5f, _CENTER_Z = 24.5f;
  _LARGEUR = 90.0f;
  _DIST = 5000.0f;
  rotation_phi_theta();
  int x = 300;
  long found = 0;
  for (auto _ : state) {
    const NodePick p = PickNode(x, 200);
    found += p.scene != nullptr ? 1 : 0;
    x = x == 300 ? 320 : 300;
  }
  n_scene = 0;
  if (found == 0) state.SkipWithError("no node under the pointer");
}

std::string gVol = std::string(OSCIVISTA_EXAMPLES) + "/building.vol";

// The counting pass over building.van, with the largest displacement found
// on the way (the reference shape given) or without (none given).
void CountingPass(benchmark::State& state, bool withLargest) {
  int status = -1;
  def_volvan s(gVol.c_str(), status);
  if (status != 0 || s.nbrImages == 0) {
    state.SkipWithError("cannot open examples/building.vol with its animation");
    return;
  }
  const std::string van = CompanionName(s.fullName.c_str(), ".van");
  std::vector<double> kept;
  if (!withLargest) kept.swap(s.refPos);
  int images = 0;
  for (auto _ : state) {
    s.vanStream.close();
    s.vanStream.clear();
    s.vanStream.open(van);
    s.nbrImages = 0;
    CountVanImages(s);
    images = s.nbrImages;
  }
  state.counters["images"] = images;
}

void BM_CountImages(benchmark::State& state) { CountingPass(state, false); }
void BM_CountImagesAndLargest(benchmark::State& state) { CountingPass(state, true); }

#define CPU_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()
CPU_BENCH(BM_Pick100000)->MinTime(1.0);
CPU_BENCH(BM_CountImages)->MinTime(1.0);
CPU_BENCH(BM_CountImagesAndLargest)->MinTime(1.0);

class TargetReporter : public benchmark::ConsoleReporter {
 public:
  TargetReporter() : ConsoleReporter(isatty(1) ? OO_Color : OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
        cpu_[run.run_name.function_name] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto& out = GetOutputStream();
    out << "\nProcess CPU time per iteration (same run), with its target:\n";
    char line[256];
    const auto pick = cpu_.find("BM_Pick100000");
    if (pick == cpu_.end()) {
      out << "  pick on 100,000 nodes: not measured\n";
    } else {
      const double ms = pick->second * 1e3;
      std::snprintf(line, sizeof line, "  %-58s = %7.2f ms target <= 50 ms  %s\n", "pick on 100,000 nodes", ms,
                    ms <= 50.0 ? "met" : "MISSED");
      out << line;
    }
    const auto a = cpu_.find("BM_CountImagesAndLargest"), b = cpu_.find("BM_CountImages");
    if (a == cpu_.end() || b == cpu_.end() || b->second <= 0) {
      out << "  counting pass with the largest displacement: not measured\n";
    } else {
      const double r = a->second / b->second;
      std::snprintf(line, sizeof line, "  %-58s = %7.2f    target <= 1.5  %s\n",
                    "building.van counted with / without its largest displacement", r, r <= 1.5 ? "met" : "MISSED");
      out << line;
    }
  }

 private:
  std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
