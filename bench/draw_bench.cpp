// Drawing frames on an offscreen Mesa context of the program's canvas size:
// the fast drawing against the immediate-mode drawing on buildings of 1,000,
// 10,000 and 100,000 nodes and on a 100,000-node universal model playing a
// mode (also coloured by displacement over its undeformed shape), against a
// bare loop of points and lines, opening the universal model
// to its first frame against reading it, and four views against one. Times
// are the CPU time of the whole process (Mesa's threads included); each ratio
// is printed beside its target.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "offscreen_gl.h"
#include "picture_png.h"
#include "readers/uff.h"
#include "scene/fastdraw.h"
#include "scene/marker.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "scene/shape.h"
#include "view/camera.h"
#include "view/navigation.h"

namespace {

constexpr int kWidth = 700;  // the program's canvas
constexpr int kHeight = 409;

// ---------------------------------------------------------------- models

void Widen(def_scene& s, const def_node& n) {
  s.xMin = std::fmin(s.xMin, static_cast<float>(n.x));
  s.xMax = std::fmax(s.xMax, static_cast<float>(n.x));
  s.yMin = std::fmin(s.yMin, static_cast<float>(n.y));
  s.yMax = std::fmax(s.yMax, static_cast<float>(n.y));
  s.zMin = std::fmin(s.zMin, static_cast<float>(n.z));
  s.zMax = std::fmax(s.zMax, static_cast<float>(n.z));
}

// The example building (examples/generate.py) with bx x by bays and the given
// storeys: columns light grey, beams light blue, floor slabs dark grey and
// the roof brown. 9 x 9 x 9 gives 1,000 nodes, 19 x 19 x 24 gives 10,000 and
// 39 x 49 x 49 gives 100,000. `jitter` moves every node by up to that much
// along each axis (a fixed pseudo-random pattern): invisible at the sizes
// drawn, but no column or beam line is straight any more.
std::unique_ptr<def_scene> Building(int bx, int by, int storeys, double jitter = 0.0) {
  auto s = std::make_unique<def_scene>();
  const double bay = 6.0, storeyH = 3.5;
  auto id = [&](int i, int j, int k) { return (k * (by + 1) + j) * (bx + 1) + i; };
  s->nbrNodes = (bx + 1) * (by + 1) * (storeys + 1);
  s->nodes = new def_node[s->nbrNodes];
  s->xMin = s->yMin = s->zMin = 1e10f;
  s->xMax = s->yMax = s->zMax = -1e10f;
  for (int k = 0; k <= storeys; ++k)
    for (int j = 0; j <= by; ++j)
      for (int i = 0; i <= bx; ++i) {
        def_node& n = s->nodes[id(i, j, k)];
        n.x = i * bay;
        n.y = j * bay;
        n.z = k * storeyH;
        if (jitter > 0.0) {
          unsigned h = static_cast<unsigned>(id(i, j, k)) * 2654435761u;
          for (double* c : {&n.x, &n.y, &n.z}) {
            h = h * 1664525u + 1013904223u;
            *c += jitter * ((h >> 8) / 8388608.0 - 1.0);
          }
        }
        std::snprintf(n.name, sizeof n.name, "N%d_%d_%d", k, i, j);
        Widen(*s, n);
      }
  std::vector<def_edge> edges;
  auto edge = [&](int a, int b, int colour) {
    def_edge e{};
    e.node1 = a;
    e.node2 = b;
    e.color = colour;
    edges.push_back(e);
  };
  for (int k = 0; k < storeys; ++k)
    for (int j = 0; j <= by; ++j)
      for (int i = 0; i <= bx; ++i) edge(id(i, j, k), id(i, j, k + 1), 7);
  for (int k = 1; k <= storeys; ++k) {
    for (int j = 0; j <= by; ++j)
      for (int i = 0; i < bx; ++i) edge(id(i, j, k), id(i + 1, j, k), 9);
    for (int j = 0; j < by; ++j)
      for (int i = 0; i <= bx; ++i) edge(id(i, j, k), id(i, j + 1, k), 9);
  }
  s->nbrEdges = static_cast<int>(edges.size());
  s->edges = new def_edge[edges.size()];
  for (size_t e = 0; e < edges.size(); ++e) s->edges[e] = edges[e];
  s->nbrSides = bx * by * storeys;
  s->sides = new def_side[s->nbrSides];
  int f = 0;
  for (int k = 1; k <= storeys; ++k)
    for (int j = 0; j < by; ++j)
      for (int i = 0; i < bx; ++i, ++f) {
        def_side& sd = s->sides[f];
        sd.nbrVertices = 4;
        sd.vertices = new int[4]{id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k)};
        sd.color = k == storeys ? 6 : 8;
        sd.name[0] = '\0';
      }
  s->quadric = NewSceneQuadric();
  return s;
}

// A universal file of a 400 x 250 plate (100,000 nodes) in the fixed columns
// analysis tools write: trace lines along every row and every column, and
// two real modes.
constexpr int kPlateX = 400, kPlateY = 250;

bool WriteUnv(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  const char* delim = "    -1\n";
  auto node = [](int i, int j) { return j * kPlateX + i + 1; };
  std::fprintf(f, "%s%6d\n", delim, 15);
  for (int j = 0; j < kPlateY; ++j)
    for (int i = 0; i < kPlateX; ++i)
      std::fprintf(f, "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", node(i, j), 0, 0, 11, 1.0 * i, 1.0 * j,
                   0.25 * std::sin(0.05 * i) * std::cos(0.07 * j));
  std::fputs(delim, f);
  std::vector<int> trace;
  for (int j = 0; j < kPlateY; ++j) {
    for (int i = 0; i < kPlateX; ++i) trace.push_back(node(i, j));
    trace.push_back(0);
  }
  for (int i = 0; i < kPlateX; ++i) {
    for (int j = 0; j < kPlateY; ++j) trace.push_back(node(i, j));
    trace.push_back(0);
  }
  trace.pop_back();
  std::fprintf(f, "%s%6d\n%10d%10d%10d\nGrid lines\n", delim, 82, 1, static_cast<int>(trace.size()), 8);
  for (size_t k = 0; k < trace.size(); ++k)
    std::fprintf(f, "%10d%s", trace[k], (k % 8 == 7 || k + 1 == trace.size()) ? "\n" : "");
  std::fputs(delim, f);
  const double pi = 3.14159265358979323846;
  for (int m = 1; m <= 2; ++m) {
    std::fprintf(f, "%s%6d\nMode %d\nNormal mode\nBenchmark plate\nNONE\nNONE\n", delim, 55, m);
    std::fprintf(f, "%10d%10d%10d%10d%10d%10d\n", 1, 2, 2, 8, 2, 3);
    std::fprintf(f, "%10d%10d%10d%10d\n", 2, 4, 1, m);
    std::fprintf(f, "%13.5E%13.5E%13.5E%13.5E\n", 2.0 * m, 1.0, 0.01, 0.0);
    for (int j = 0; j < kPlateY; ++j)
      for (int i = 0; i < kPlateX; ++i)
        std::fprintf(f, "%10d\n%13.5E%13.5E%13.5E\n", node(i, j), 0.0, 0.0,
                     std::sin(m * pi * i / (kPlateX - 1)) * std::sin(pi * j / (kPlateY - 1)));
    std::fputs(delim, f);
  }
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

// The universal reader prints progress lines; nobody reads them here.
class QuietStdout {
 public:
  QuietStdout() {
    std::cout.flush();
    std::fflush(stdout);
    saved_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      close(null);
    }
  }
  ~QuietStdout() {
    std::cout.flush();
    std::fflush(stdout);
    if (saved_ >= 0) {
      dup2(saved_, 1);
      close(saved_);
    }
  }

 private:
  int saved_ = -1;
};

// ---------------------------------------------------------------- context

std::unique_ptr<OffscreenGL> gGL;
std::string gWhy;
std::string gDir, gUnv;
std::map<int, std::unique_ptr<def_scene>> gBuildings;
std::unique_ptr<def_uff> gUff;

bool Context(benchmark::State& state) {
  if (!gGL && gWhy.empty()) {
    gGL = std::make_unique<OffscreenGL>(kWidth, kHeight);
    if (!gGL->ok()) gWhy = gGL->error();
    if (gWhy.empty()) {
      GLSetupRC();
      GLResize(kWidth, kHeight);
    }
  }
  if (!gWhy.empty()) state.SkipWithError(gWhy.c_str());
  return gWhy.empty();
}

// Node counts below 0 give the building of as many nodes with every node
// jittered by 0.02 (a three-hundredth of a bay).
def_scene* BuildingOf(int nodes) {
  auto& b = gBuildings[nodes];
  if (!b) {
    const int n = nodes < 0 ? -nodes : nodes;
    const double jitter = nodes < 0 ? 0.02 : 0.0;
    if (n == 1000) b = Building(9, 9, 9, jitter);
    else if (n == 10000) b = Building(19, 19, 24, jitter);
    else b = Building(39, 49, 49, jitter);
  }
  return b.get();
}

const std::string& UnvPath() {
  if (gUnv.empty()) {
    char tmpl[] = "/tmp/oscivista-draw-bench-XXXXXX";
    if (mkdtemp(tmpl) != nullptr) {
      gDir = tmpl;
      gUnv = gDir + "/plate.unv";
      if (!WriteUnv(gUnv)) gUnv.clear();
    }
  }
  return gUnv;
}

void RemoveFiles() {
  if (!gUnv.empty()) std::remove(gUnv.c_str());
  if (!gDir.empty()) rmdir(gDir.c_str());
}

// As the opening workflow shows a model: alone in the list after the marker
// is left out, default switches, radii from the diagonal, view centred
// (which draws a frame).
void Show(def_scene* s) {
  n_scene = 0;
  Add_Scene(s);
  SetShowNodesOff();
  SetShowEdgesOn();
  SetShowSidesOn();
  SetOneView();
  float x0, x1, y0, y1, z0, z1;
  s->GetDim(x0, x1, y0, y1, z0, z1);
  const double diag = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
  SetNodeRadius(0.005 * diag);
  SetEdgeRadius(0.003 * diag);
  vue_depart();
  vue_centre();
  glFinish();
}

void Frames(benchmark::State& state, def_scene* s, int fast, bool step) {
  FASTDRAW = fast;
  Show(s);
  for (auto _ : state) {
    if (step) s->Next();
    GLRenderScene();
    glFinish();
  }
  FASTDRAW = 1;
  state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Immediate(benchmark::State& state) {
  if (Context(state)) Frames(state, BuildingOf(static_cast<int>(state.range(0))), 0, false);
}
void BM_Fast(benchmark::State& state) {
  if (Context(state)) Frames(state, BuildingOf(static_cast<int>(state.range(0))), 1, false);
}

// The floor: the same nodes as points and the same edges as lines, from one
// buffer, no lighting.
void BM_Floor(benchmark::State& state) {
  if (!Context(state)) return;
  def_scene* s = BuildingOf(static_cast<int>(state.range(0)));
  Show(s);
  std::vector<float> pos;
  for (int i = 0; i < s->nbrNodes; ++i) {
    pos.push_back(static_cast<float>(s->nodes[i].x));
    pos.push_back(static_cast<float>(s->nodes[i].y));
    pos.push_back(static_cast<float>(s->nodes[i].z));
  }
  std::vector<GLuint> lines;
  for (int e = 0; e < s->nbrEdges; ++e) {
    lines.push_back(static_cast<GLuint>(s->edges[e].node1));
    lines.push_back(static_cast<GLuint>(s->edges[e].node2));
  }
  GLuint buf[2];
  glGenBuffers(2, buf);
  glBindBuffer(GL_ARRAY_BUFFER, buf[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pos.size() * sizeof(float)), pos.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buf[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(GLuint)), lines.data(),
               GL_STATIC_DRAW);
  glDisable(GL_LIGHTING);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.2f, 0.2f, 0.6f);
    glDrawArrays(GL_POINTS, 0, s->nbrNodes);
    glColor3f(0.0f, 0.3f, 0.6f);
    glDrawElements(GL_LINES, static_cast<GLsizei>(lines.size()), GL_UNSIGNED_INT, nullptr);
    glFinish();
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glEnable(GL_LIGHTING);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDeleteBuffers(2, buf);
}

def_uff* Uff(benchmark::State& state) {
  if (!gUff) {
    const std::string& path = UnvPath();
    if (path.empty()) {
      state.SkipWithError("cannot write the universal file");
      return nullptr;
    }
    int status = -1;
    QuietStdout quiet;
    gUff = std::make_unique<def_uff>(path.c_str(), path.c_str(), status);
    if (status != 0 || gUff->GetNbrImages() == 0) {
      gUff.reset();
      state.SkipWithError(("def_uff status " + std::to_string(status)).c_str());
      return nullptr;
    }
  }
  return gUff.get();
}

void BM_ModeImmediate(benchmark::State& state) {
  if (Context(state))
    if (def_uff* s = Uff(state)) Frames(state, s, 0, true);
}
void BM_ModeFast(benchmark::State& state) {
  if (Context(state))
    if (def_uff* s = Uff(state)) Frames(state, s, 1, true);
}

// The same mode coloured by |d| with the legend, and the undeformed shape
// under it (arg 0: the immediate drawing, 1: the fast one; 2: the fast one
// coloured only, 3: with the undeformed shape only).
void BM_ModeShape(benchmark::State& state) {
  if (!Context(state)) return;
  def_uff* s = Uff(state);
  if (s == nullptr) return;
  SHOWUNDEFORMED = state.range(0) == 2 ? 0 : 1;
  COLOUR_BY = state.range(0) == 3 ? COLOUR_OFF : COLOUR_MAGNITUDE;
  Frames(state, s, state.range(0) == 0 ? 0 : 1, true);
  SHOWUNDEFORMED = 0;
  COLOUR_BY = COLOUR_OFF;
}

// Reading the universal model alone, and through to its first frame shown.
void BM_UffRead(benchmark::State& state) {
  const std::string& path = UnvPath();
  QuietStdout quiet;
  for (auto _ : state) {
    int status = -1;
    def_uff s(path.c_str(), path.c_str(), status);
    benchmark::DoNotOptimize(s.nbrNodes);
  }
}
void BM_UffOpenToFirstFrame(benchmark::State& state) {
  if (!Context(state)) return;
  const std::string& path = UnvPath();
  QuietStdout quiet;
  for (auto _ : state) {
    int status = -1;
    def_uff s(path.c_str(), path.c_str(), status);
    Show(&s);  // the workflow's centring draws the first frame
    n_scene = 0;
  }
}

// The 10,000-node building's nodes alone in its own view (nodes about 2
// pixels in radius), against the floor of drawing them as spheres: a bare
// loop of 10 x 10 gluSphere calls at the same nodes, lit with the nodes'
// material. With DRAW_BENCH_PICTURES naming a folder, the frame is written
// there drawn both ways.
void BM_NodesAlone(benchmark::State& state) {
  if (!Context(state)) return;
  def_scene* s = BuildingOf(10000);
  Show(s);
  SetShowNodesOn();
  SetShowEdgesOff();
  SetShowSidesOff();
  for (auto _ : state) {
    GLRenderScene();
    glFinish();
  }
  state.counters["level"] = FASTDRAW_STATS.nodeLevel;
  state.counters["radius px"] = NodeRadius * _GLOB_W / _LARGEUR;
  // The frame both ways, for a person to compare, when asked for.
  if (const char* dir = std::getenv("DRAW_BENCH_PICTURES")) {
    for (int fast : {1, 0}) {
      FASTDRAW = fast;
      GLRenderScene();
      std::vector<unsigned char> rgba = gGL->readPixels();
      for (size_t k = 3; k < rgba.size(); k += 4) rgba[k] = 255;
      const std::string path = std::string(dir) + (fast ? "/building-nodes-fast.png" : "/building-nodes-immediate.png");
      if (!WritePng(path, kWidth, kHeight, rgba.data())) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
    FASTDRAW = 1;
  }
  SetShowEdgesOn();
  SetShowSidesOn();
}

void BM_SphereLoop(benchmark::State& state) {
  if (!Context(state)) return;
  def_scene* s = BuildingOf(10000);
  Show(s);
  static const float kMaterial[4] = {0.2f, 0.2f, 0.6f, 1.0f};
  static const float kSpecular[4] = {0.4f, 0.4f, 0.4f, 0.0f};
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kMaterial);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kMaterial);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
    for (int i = 0; i < s->nbrNodes; ++i) {
      const def_node& n = s->nodes[i];
      glPushMatrix();
      glTranslatef(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
      gluSphere(s->quadric, NodeRadius, 10, 10);
      glPopMatrix();
    }
    glFinish();
  }
}

// The 1,000-node building with nodes shown: one view against the four-view layout.
void BM_DrawOneView(benchmark::State& state) {
  if (!Context(state)) return;
  def_scene* s = BuildingOf(1000);
  Show(s);
  SetShowNodesOn();
  for (auto _ : state) {
    GLRenderScene();
    glFinish();
  }
}
void BM_DrawFourViews(benchmark::State& state) {
  if (!Context(state)) return;
  def_scene* s = BuildingOf(1000);
  Show(s);
  SetShowNodesOn();
  SetMultiView();
  for (auto _ : state) {
    GLRenderScene();
    glFinish();
  }
  SetOneView();
}

#define CPU_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()
CPU_BENCH(BM_Immediate)->Arg(1000)->MinTime(1.0);
CPU_BENCH(BM_Immediate)->Arg(10000)->Iterations(6);
CPU_BENCH(BM_Immediate)->Arg(100000)->Iterations(2);
CPU_BENCH(BM_Fast)->Arg(1000)->MinTime(1.0);
CPU_BENCH(BM_Fast)->Arg(10000)->MinTime(1.0);
CPU_BENCH(BM_Fast)->Arg(100000)->MinTime(1.0);
// The same buildings with no straight line of edges left: what models
// without straight runs of edges get (for information; no target).
CPU_BENCH(BM_Immediate)->Arg(-10000)->Iterations(6);
CPU_BENCH(BM_Immediate)->Arg(-100000)->Iterations(2);
CPU_BENCH(BM_Fast)->Arg(-10000)->MinTime(1.0);
CPU_BENCH(BM_Fast)->Arg(-100000)->MinTime(1.0);
CPU_BENCH(BM_Floor)->Arg(10000)->MinTime(1.0);
CPU_BENCH(BM_Floor)->Arg(100000)->MinTime(1.0);
CPU_BENCH(BM_ModeImmediate)->Iterations(2);
CPU_BENCH(BM_ModeFast)->MinTime(1.0);
CPU_BENCH(BM_ModeShape)->Arg(1)->MinTime(1.0);
CPU_BENCH(BM_ModeShape)->Arg(2)->MinTime(1.0);
CPU_BENCH(BM_ModeShape)->Arg(3)->MinTime(1.0);
CPU_BENCH(BM_ModeShape)->Arg(0)->Iterations(2);
CPU_BENCH(BM_UffRead)->Iterations(3);
CPU_BENCH(BM_UffOpenToFirstFrame)->Iterations(3);
CPU_BENCH(BM_NodesAlone)->MinTime(1.0);
CPU_BENCH(BM_SphereLoop)->Iterations(4);
CPU_BENCH(BM_DrawOneView)->MinTime(1.0);
CPU_BENCH(BM_DrawFourViews)->MinTime(1.0);

// Prints, after the run, CPU time per iteration of one benchmark over
// another's, beside the target the ratio has to meet.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  TargetReporter() : ConsoleReporter(isatty(1) ? OO_Color : OO_None) {}
  struct Target {
    std::string what, baseline;
    double bound;
    bool atMost;  // what / baseline <= bound; else baseline / what >= bound (a speed-up)
    bool information = false;  // printed without a target
  };
  void Add(Target t) { targets_.push_back(std::move(t)); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
        cpu_[run.benchmark_name()] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    auto& out = GetOutputStream();
    out << "\nRatios of process CPU time per iteration (same run), with their targets:\n";
    for (const Target& t : targets_) {
      const auto a = cpu_.find(t.what), b = cpu_.find(t.baseline);
      char line[320];
      if (a == cpu_.end() || b == cpu_.end() || a->second <= 0 || b->second <= 0) {
        std::snprintf(line, sizeof line, "  %-44s not measured\n", (t.what + " vs " + t.baseline).c_str());
      } else if (t.information) {
        std::snprintf(line, sizeof line, "  %-30s / %-28s = %7.2f   (for information)\n", t.baseline.c_str(),
                      t.what.c_str(), b->second / a->second);
      } else if (t.atMost) {
        const double r = a->second / b->second;
        std::snprintf(line, sizeof line, "  %-30s / %-28s = %7.2f   target <= %g  %s\n", t.what.c_str(),
                      t.baseline.c_str(), r, t.bound, r <= t.bound ? "met" : "MISSED");
      } else {
        const double r = b->second / a->second;
        std::snprintf(line, sizeof line, "  %-30s / %-28s = %7.2f   target >= %g  %s\n", t.baseline.c_str(),
                      t.what.c_str(), r, t.bound, r >= t.bound ? "met" : "MISSED");
      }
      out << line;
    }
  }

 private:
  std::vector<Target> targets_;
  std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TargetReporter reporter;
  reporter.Add({"BM_Fast/1000/min_time:1.000/process_time", "BM_Immediate/1000/min_time:1.000/process_time", 1.0, false});
  reporter.Add({"BM_Fast/10000/min_time:1.000/process_time", "BM_Immediate/10000/iterations:6/process_time", 10.0, false});
  reporter.Add({"BM_Fast/100000/min_time:1.000/process_time", "BM_Immediate/100000/iterations:2/process_time", 10.0, false});
  reporter.Add({"BM_Fast/-10000/min_time:1.000/process_time", "BM_Immediate/-10000/iterations:6/process_time", 0, false, true});
  reporter.Add({"BM_Fast/-100000/min_time:1.000/process_time", "BM_Immediate/-100000/iterations:2/process_time", 0, false, true});
  reporter.Add({"BM_ModeFast/min_time:1.000/process_time", "BM_ModeImmediate/iterations:2/process_time", 10.0, false});
  reporter.Add({"BM_ModeShape/1/min_time:1.000/process_time", "BM_ModeFast/min_time:1.000/process_time", 1.5, true});
  reporter.Add({"BM_ModeFast/min_time:1.000/process_time", "BM_ModeShape/2/min_time:1.000/process_time", 0, true, true});
  reporter.Add({"BM_ModeFast/min_time:1.000/process_time", "BM_ModeShape/3/min_time:1.000/process_time", 0, true, true});
  reporter.Add({"BM_ModeImmediate/iterations:2/process_time", "BM_ModeShape/0/iterations:2/process_time", 0, true, true});
  reporter.Add({"BM_Fast/10000/min_time:1.000/process_time", "BM_Floor/10000/min_time:1.000/process_time", 3.0, true});
  reporter.Add({"BM_Fast/100000/min_time:1.000/process_time", "BM_Floor/100000/min_time:1.000/process_time", 3.0, true});
  reporter.Add({"BM_UffOpenToFirstFrame/iterations:3/process_time", "BM_UffRead/iterations:3/process_time", 2.0, true});
  reporter.Add({"BM_NodesAlone/min_time:1.000/process_time", "BM_SphereLoop/iterations:4/process_time", 0.1, true});
  reporter.Add({"BM_Fast/10000/min_time:1.000/process_time", "BM_SphereLoop/iterations:4/process_time", 0.07, true});
  reporter.Add({"BM_DrawFourViews/min_time:1.000/process_time", "BM_DrawOneView/min_time:1.000/process_time", 4.0, true});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  gUff.reset();
  RemoveFiles();
  return 0;
}
