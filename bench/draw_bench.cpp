// Drawing a frame of a 1,000-node / 2,000-edge scene with nodes shown, on an
// offscreen Mesa context: one view against the four-view layout, which draws
// the scene four times and so should cost about four times as much.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "offscreen_gl.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"
#include "view/navigation.h"

namespace {

constexpr int kNx = 40;
constexpr int kNy = 25;
constexpr int kNodes = kNx * kNy;  // 1,000
constexpr int kEdges = 2 * kNodes;  // 2,000
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A gently curved grid; every node has an edge to its right-hand and to its
// upper neighbour (wrapping round at the borders), so edges cross the whole
// picture as well as joining neighbours.
void FillScene(def_scene& s) {
  s.nbrNodes = kNodes;
  s.nodes = new def_node[kNodes];
  s.xMin = s.yMin = s.zMin = 1e10f;
  s.xMax = s.yMax = s.zMax = -1e10f;
  for (int j = 0; j < kNy; ++j)
    for (int i = 0; i < kNx; ++i) {
      def_node& n = s.nodes[j * kNx + i];
      n.x = i;
      n.y = j;
      n.z = 2.0 * std::sin(0.2 * i) * std::cos(0.3 * j);
      std::snprintf(n.name, sizeof n.name, "N%d", j * kNx + i);
      s.xMin = std::fmin(s.xMin, static_cast<float>(n.x));
      s.xMax = std::fmax(s.xMax, static_cast<float>(n.x));
      s.yMin = std::fmin(s.yMin, static_cast<float>(n.y));
      s.yMax = std::fmax(s.yMax, static_cast<float>(n.y));
      s.zMin = std::fmin(s.zMin, static_cast<float>(n.z));
      s.zMax = std::fmax(s.zMax, static_cast<float>(n.z));
    }
  s.nbrEdges = kEdges;
  s.edges = new def_edge[kEdges];
  for (int k = 0; k < kNodes; ++k) {
    def_edge& right = s.edges[2 * k];
    right.node1 = k;
    right.node2 = (k + 1) % kNodes;
    right.color = 1 + k % 15;
    std::snprintf(right.name, sizeof right.name, "E%d", 2 * k);
    def_edge& up = s.edges[2 * k + 1];
    up.node1 = k;
    up.node2 = (k + kNx) % kNodes;
    up.color = 4;
    std::snprintf(up.name, sizeof up.name, "E%d", 2 * k + 1);
  }
  s.quadric = NewSceneQuadric();
}

// One offscreen canvas and scene for the whole run, set up as the canvas pane
// and the opening workflow do: rendering state, size, scene in the list,
// view centred on it, nodes and edges shown.
struct DrawSetup {
  std::unique_ptr<OffscreenGL> gl;
  def_scene scene;

  bool Init(std::string* why) {
    gl = std::make_unique<OffscreenGL>(kWidth, kHeight);
    if (!gl->ok()) {
      *why = gl->error();
      return false;
    }
    GLSetupRC();
    GLResize(kWidth, kHeight);
    FillScene(scene);
    if (Add_Scene(&scene) != 0) {
      *why = "scene list full";
      return false;
    }
    SetShowNodesOn();
    SetShowEdgesOn();
    SetNodeRadius(0.15);
    SetEdgeRadius(0.05);
    vue_centre();  // centres and draws one frame
    glFinish();
    // A frame that leaves the canvas black would time nothing worth knowing.
    const std::vector<unsigned char> pixels = gl->readPixels();
    long lit = 0;
    for (size_t k = 0; k + 3 < pixels.size(); k += 4) lit += (pixels[k] | pixels[k + 1] | pixels[k + 2]) != 0;
    if (lit < kWidth * kHeight / 20) {
      *why = "the scene does not show on the canvas";
      return false;
    }
    return true;
  }
};

DrawSetup* Setup(benchmark::State& state) {
  static DrawSetup* setup = nullptr;
  static std::string why;
  if (setup == nullptr && why.empty()) {
    auto* s = new DrawSetup;  // kept for the whole run, like the program's canvas
    if (s->Init(&why)) setup = s;
    if (why.empty() && setup == nullptr) why = "offscreen GL context not available";
  }
  if (setup == nullptr) state.SkipWithError(why.c_str());
  return setup;
}

// Frames are finished (glFinish) inside the timing: Mesa draws lazily, and
// the cost of a frame is only paid once its commands are executed. Real time
// is what counts: Mesa's rasteriser runs on threads of its own.
void DrawFrames(benchmark::State& state, bool fourViews) {
  if (Setup(state) == nullptr) return;
  if (fourViews)
    SetMultiView();
  else
    SetOneView();
  for (auto _ : state) {
    GLRenderScene();
    glFinish();
  }
  SetOneView();
  state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DrawOneView(benchmark::State& state) { DrawFrames(state, false); }
BENCHMARK(BM_DrawOneView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawFourViews(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_DrawFourViews)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  reporter.AddRatio("BM_DrawFourViews", "BM_DrawOneView");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
