// Opening a 100,000-node model: the geometry readers (def_volvan, def_volvmo)
// and the universal-file reader (def_uff), each against a plain pass that
// only splits the same file into tokens, so the ratios show what the readers
// cost on top of reading the text.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench_ratio.h"
#include "readers/uff.h"
#include "readers/volume.h"

namespace {

// A plate of kNx x kNy nodes, spacing 1, with a gentle waviness in z.
constexpr int kNx = 400;
constexpr int kNy = 250;
constexpr int kNodes = kNx * kNy;
constexpr int kImages = 3;
constexpr int kModes = 2;
constexpr double kPi = 3.14159265358979323846;

std::string gDir;  // temporary folder holding the generated model files

std::string PathOf(const char* name) { return gDir + "/" + name; }

int NodeIndex(int i, int j) { return j * kNx + i; }
double NodeZ(int i, int j) { return 0.25 * std::sin(0.05 * i) * std::cos(0.07 * j); }
// Mode m as a displacement along z.
double ModeDz(int m, int i, int j) {
  return std::sin(m * kPi * i / (kNx - 1)) * std::sin(kPi * j / (kNy - 1));
}

struct File {
  explicit File(const std::string& path) : f(std::fopen(path.c_str(), "w")) {}
  ~File() {
    if (f != nullptr) std::fclose(f);
  }
  FILE* f;
};

// Geometry: every node, the edges along every row and the two outer columns
// (about 100,000, each naming its two nodes), and 4,000 quadrilateral sides.
bool WriteVol(const std::string& path, int* edgesOut, int* sidesOut) {
  File out(path);
  if (out.f == nullptr) return false;
  std::fprintf(out.f, "Benchmark plate %d x %d\n%d nodes\n", kNx, kNy, kNodes);
  for (int j = 0; j < kNy; ++j)
    for (int i = 0; i < kNx; ++i)
      std::fprintf(out.f, "N%d %d %d %.6f\n", NodeIndex(i, j), i, j, NodeZ(i, j));
  const int edges = (kNx - 1) * kNy + 2 * (kNy - 1);
  std::fprintf(out.f, "%d edges\n", edges);
  int e = 0;
  for (int j = 0; j < kNy; ++j)
    for (int i = 0; i + 1 < kNx; ++i)
      std::fprintf(out.f, "E%d N%d N%d %d\n", e++, NodeIndex(i, j), NodeIndex(i + 1, j), 1 + j % 15);
  for (int i : {0, kNx - 1})
    for (int j = 0; j + 1 < kNy; ++j)
      std::fprintf(out.f, "E%d N%d N%d 4\n", e++, NodeIndex(i, j), NodeIndex(i, j + 1));
  int sides = 0;
  for (int j = 0; j + 1 < kNy; j += 5)
    for (int i = 0; i + 1 < kNx; i += 5) ++sides;
  std::fprintf(out.f, "%d sides\n", sides);
  int s = 0;
  for (int j = 0; j + 1 < kNy; j += 5)
    for (int i = 0; i + 1 < kNx; i += 5, ++s)
      std::fprintf(out.f, "S%d 4 N%d N%d N%d N%d %d\n", s, NodeIndex(i, j), NodeIndex(i + 1, j),
                   NodeIndex(i + 1, j + 1), NodeIndex(i, j + 1), 2 + s % 13);
  *edgesOut = e;
  *sidesOut = s;
  return std::ferror(out.f) == 0;
}

// Animation: kImages images, the plate lifted a little more at each.
bool WriteVan(const std::string& path) {
  File out(path);
  if (out.f == nullptr) return false;
  for (int k = 1; k <= kImages; ++k)
    for (int j = 0; j < kNy; ++j)
      for (int i = 0; i < kNx; ++i)
        std::fprintf(out.f, "%d %d %.6f\n", i, j, NodeZ(i, j) + 0.1 * k * ModeDz(1, i, j));
  return std::ferror(out.f) == 0;
}

// Mode file: kModes real modes (imaginary part at the reference position).
bool WriteVmo(const std::string& path) {
  File out(path);
  if (out.f == nullptr) return false;
  for (int m = 1; m <= kModes; ++m) {
    std::fprintf(out.f, "%d 0 %.4f 0.01\n", m, 2.0 * m);
    for (int j = 0; j < kNy; ++j)
      for (int i = 0; i < kNx; ++i)
        std::fprintf(out.f, "%d %d %.6f\n", i, j, NodeZ(i, j) + ModeDz(m, i, j));
    for (int j = 0; j < kNy; ++j)
      for (int i = 0; i < kNx; ++i) std::fprintf(out.f, "%d %d %.6f\n", i, j, NodeZ(i, j));
  }
  return std::ferror(out.f) == 0;
}

// Universal file in the fixed columns analysis tools write: nodes labelled
// 1..kNodes (dataset 15), one trace line along every row with a break between
// rows (dataset 82), and kModes real modes (datasets 55).
bool WriteUnv(const std::string& path) {
  File out(path);
  if (out.f == nullptr) return false;
  const char* delim = "    -1\n";
  std::fprintf(out.f, "%s%6d\n", delim, 15);
  for (int j = 0; j < kNy; ++j)
    for (int i = 0; i < kNx; ++i)
      std::fprintf(out.f, "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", NodeIndex(i, j) + 1, 0, 0, 11,
                   static_cast<double>(i), static_cast<double>(j), NodeZ(i, j));
  std::fputs(delim, out.f);

  const int entries = kNy * (kNx + 1) - 1;  // every row, a 0 between rows
  std::fprintf(out.f, "%s%6d\n%10d%10d%10d\nGrid rows\n", delim, 82, 1, entries, 8);
  int onLine = 0;
  for (int j = 0; j < kNy; ++j) {
    for (int i = 0; i <= kNx; ++i) {
      if (i == kNx && j == kNy - 1) break;
      std::fprintf(out.f, "%10d", i == kNx ? 0 : NodeIndex(i, j) + 1);
      if (++onLine == 8) {
        std::fputc('\n', out.f);
        onLine = 0;
      }
    }
  }
  if (onLine != 0) std::fputc('\n', out.f);
  std::fputs(delim, out.f);

  for (int m = 1; m <= kModes; ++m) {
    std::fprintf(out.f, "%s%6d\nMode %d\nNormal mode\nBenchmark plate\nNONE\nNONE\n", delim, 55, m);
    std::fprintf(out.f, "%10d%10d%10d%10d%10d%10d\n", 1, 2, 2, 8, 2, 3);
    std::fprintf(out.f, "%10d%10d%10d%10d\n", 2, 4, 1, m);
    std::fprintf(out.f, "%13.5E%13.5E%13.5E%13.5E\n", 2.0 * m, 1.0, 0.01, 0.0);
    for (int j = 0; j < kNy; ++j)
      for (int i = 0; i < kNx; ++i)
        std::fprintf(out.f, "%10d\n%13.5E%13.5E%13.5E\n", NodeIndex(i, j) + 1, 0.0, 0.0,
                     ModeDz(m, i, j));
    std::fputs(delim, out.f);
  }
  return std::ferror(out.f) == 0;
}

int gVolEdges = 0, gVolSides = 0;

bool MakeModelFiles() {
  char tmpl[] = "/tmp/oscivista-open-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return false;
  gDir = tmpl;
  // Nothing named plate.cfg is written: the readers then apply no view file
  // and need no GL context.
  return WriteVol(PathOf("plate.vol"), &gVolEdges, &gVolSides) && WriteVan(PathOf("plate.van")) &&
         WriteVmo(PathOf("plate.vmo")) && WriteUnv(PathOf("plate.unv"));
}

void RemoveModelFiles() {
  if (gDir.empty()) return;
  for (const char* name : {"plate.vol", "plate.van", "plate.vmo", "plate.unv"})
    std::remove(PathOf(name).c_str());
  rmdir(gDir.c_str());
}

long FileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return in ? static_cast<long>(in.tellg()) : 0;
}

void SetNodeRate(benchmark::State& state) {
  state.counters["nodes/s"] = benchmark::Counter(kNodes, benchmark::Counter::kIsIterationInvariantRate);
}

// The universal-file reader prints progress lines (two per trace segment);
// they go to /dev/null while it is measured, as they would to a terminal
// nobody reads, so the report stays readable.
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

// Splits the file into white-space separated tokens and nothing more.
void TokenisePass(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    std::ifstream in(path);
    std::string token;
    long count = 0;
    while (in >> token) ++count;
    benchmark::DoNotOptimize(count);
    if (count == 0) state.SkipWithError("generated file is empty");
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  SetNodeRate(state);
}

void BM_TokeniseVol(benchmark::State& state) { TokenisePass(state, PathOf("plate.vol")); }
BENCHMARK(BM_TokeniseVol)->Unit(benchmark::kMillisecond);

void BM_OpenVolVan(benchmark::State& state) {
  const std::string path = PathOf("plate.vol");
  for (auto _ : state) {
    int status = -1;
    def_volvan scene(path.c_str(), status);
    // 1: read in full, no view file beside it (none is written).
    if (status != 1 || scene.nbrNodes != kNodes || scene.nbrEdges != gVolEdges ||
        scene.nbrSides != gVolSides || scene.GetNbrImages() != kImages)
      state.SkipWithError(("def_volvan status " + std::to_string(status)).c_str());
  }
  state.SetBytesProcessed(state.iterations() * (FileSize(path) + FileSize(PathOf("plate.van"))));
  SetNodeRate(state);
}
BENCHMARK(BM_OpenVolVan)->Unit(benchmark::kMillisecond);

void BM_OpenVolVmo(benchmark::State& state) {
  const std::string path = PathOf("plate.vol");
  for (auto _ : state) {
    int status = -1;
    def_volvmo scene(path.c_str(), status);
    if (status != 1 || scene.nbrNodes != kNodes || scene.nbrEdges != gVolEdges || scene.GetNbrImages() != 50)
      state.SkipWithError(("def_volvmo status " + std::to_string(status)).c_str());
  }
  SetNodeRate(state);
}
BENCHMARK(BM_OpenVolVmo)->Unit(benchmark::kMillisecond);

void BM_TokeniseUnv(benchmark::State& state) { TokenisePass(state, PathOf("plate.unv")); }
BENCHMARK(BM_TokeniseUnv)->Unit(benchmark::kMillisecond);

void BM_OpenUff(benchmark::State& state) {
  const std::string path = PathOf("plate.unv");
  const int segments = (kNx - 1) * kNy;
  QuietStdout quiet;
  for (auto _ : state) {
    int status = -1;
    def_uff scene(path.c_str(), path.c_str(), status);
    if (status != 0 || scene.nbrNodes != kNodes || scene.nbrEdges != segments || scene.GetNbrImages() != 50)
      state.SkipWithError(("def_uff status " + std::to_string(status)).c_str());
  }
  SetNodeRate(state);
}
BENCHMARK(BM_OpenUff)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!MakeModelFiles()) {
    std::fprintf(stderr, "open_model_bench: cannot write the model files in /tmp\n");
    RemoveModelFiles();
    return 1;
  }
  RatioReporter reporter;
  reporter.AddRatio("BM_OpenVolVan", "BM_TokeniseVol");
  reporter.AddRatio("BM_OpenVolVmo", "BM_TokeniseVol");
  reporter.AddRatio("BM_OpenUff", "BM_TokeniseUnv");
  reporter.AddRatio("BM_OpenUff", "BM_TokeniseVol");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  RemoveModelFiles();
  return 0;
}
