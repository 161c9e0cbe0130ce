// Reading speed of the model readers, each against one `wc -w` pass over the
// same bytes (its CPU time, as a child), measured in CPU time in one run
// (repetitions interleaved, each side its fastest): a universal file of 100,000 nodes and 10 modes (real and
// complex) opened and walked through modes 2 to 10, one LoadMode alone, the
// previous and next image of a 10,000-node animation, the opening of that
// animation, the peak memory of an animation of 1,000 and 100,000 images,
// and a file of 1,000 measured functions of 2,000 complex lines read alone
// and opened on its geometry, with the shape at another line and the sum of
// magnitudes and its peaks made again against the time of one frame.
// The inputs are written by the generators below into a scratch folder.
// Progress lines go to a pipe that a thread drains, as a terminal would take them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "readers/responses.h"
#include "readers/uff.h"
#include "readers/uff_functions.h"
#include "readers/ufffun.h"
#include "readers/volume.h"

extern char** environ;

namespace {

constexpr double kPi = 3.14159265358979323846;
std::string gDir;
std::string gSelf;  // this program, started again to measure peak memory alone
std::string PathOf(const std::string& name) { return gDir + "/" + name; }

struct File {
  explicit File(const std::string& path) : f(std::fopen(path.c_str(), "w")) {}
  ~File() {
    if (f != nullptr) std::fclose(f);
  }
  FILE* f;
};

// ---- generators -----------------------------------------------------------

// Universal file as analysis tools write it: a plate of nx x ny nodes
// (dataset 15), one trace line along every row (dataset 82), `modes` modes
// (datasets 55), real or complex.
bool WriteUnv(const std::string& path, int nx, int ny, int modes, bool complex) {
  File out(path);
  if (out.f == nullptr) return false;
  const char* delim = "    -1\n";
  std::fprintf(out.f, "%s%6d\n", delim, 15);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      std::fprintf(out.f, "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", j * nx + i + 1, 0, 0, 11, double(i),
                   double(j), 0.25 * std::sin(0.05 * i) * std::cos(0.07 * j));
  std::fputs(delim, out.f);
  const int entries = ny * (nx + 1) - 1;
  std::fprintf(out.f, "%s%6d\n%10d%10d%10d\nGrid rows\n", delim, 82, 1, entries, 8);
  int onLine = 0;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      if (i == nx && j == ny - 1) break;
      std::fprintf(out.f, "%10d", i == nx ? 0 : j * nx + i + 1);
      if (++onLine == 8) {
        std::fputc('\n', out.f);
        onLine = 0;
      }
    }
  if (onLine != 0) std::fputc('\n', out.f);
  std::fputs(delim, out.f);
  for (int m = 1; m <= modes; ++m) {
    std::fprintf(out.f, "%s%6d\nMode %d\nBench plate\nNONE\nNONE\nNONE\n", delim, 55, m);
    std::fprintf(out.f, "%10d%10d%10d%10d%10d%10d\n", 1, complex ? 3 : 2, 2, 8, complex ? 5 : 2, 3);
    std::fprintf(out.f, "%10d%10d%10d%10d\n", 2, complex ? 7 : 4, 1, m);
    if (complex)
      std::fprintf(out.f, "%13.5E%13.5E%13.5E%13.5E%13.5E%13.5E\n", -0.1 * m, 6.0 * m, 1.0, 0.0, 0.0, 0.0);
    else
      std::fprintf(out.f, "%13.5E%13.5E%13.5E%13.5E\n", 2.0 * m, 1.0, 0.01, 0.0);
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const double dz = std::sin(m * kPi * i / (nx - 1)) * std::sin(kPi * j / (ny - 1));
        if (complex)
          std::fprintf(out.f, "%10d\n%13.5E%13.5E%13.5E%13.5E%13.5E%13.5E\n", j * nx + i + 1, 0.0, 0.0, 0.0,
                       0.0, dz, 0.1 * dz);
        else
          std::fprintf(out.f, "%10d\n%13.5E%13.5E%13.5E\n", j * nx + i + 1, 0.0, 0.0, dz);
      }
    std::fputs(delim, out.f);
  }
  return std::ferror(out.f) == 0;
}

// A .vol of `nodes` nodes along a line (no edges or sides) and its .van of
// `images` images, each node's three positions on a line of their own.
bool WriteVolVan(const std::string& base, int nodes, int images) {
  {
    File vol(base + ".vol");
    if (vol.f == nullptr) return false;
    std::fprintf(vol.f, "Bench line\n%d nodes\n", nodes);
    for (int i = 0; i < nodes; ++i) std::fprintf(vol.f, "N%d %d 0 0\n", i, i);
    std::fprintf(vol.f, "0\n0\n");
  }
  File van(base + ".van");
  if (van.f == nullptr) return false;
  for (int k = 1; k <= images; ++k)
    for (int i = 0; i < nodes; ++i)
      std::fprintf(van.f, "%d %.6f %.6f\n", i, 0.001 * k * std::sin(0.01 * i), 0.002 * k);
  return std::ferror(van.f) == 0;
}

// Measured functions as a test system writes them: a plate of `nodes` nodes
// (dataset 15, one trace line along its rows) in one file, and in another
// `functions` FRFs of `lines` complex lines in single precision (6E13.5),
// responses at the nodes in x, y and z, the reference at node 1.
bool WriteFunctions(const std::string& geometry, const std::string& path, int functions, int lines) {
  const int nodes = (functions + 2) / 3;
  {
    File out(geometry);
    if (out.f == nullptr) return false;
    std::fprintf(out.f, "    -1\n    15\n");
    for (int i = 0; i < nodes; ++i)
      std::fprintf(out.f, "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", i + 1, 0, 0, 11, double(i % 20), double(i / 20), 0.0);
    std::fprintf(out.f, "    -1\n    -1\n    82\n%10d%10d%10d\nRows\n", 1, nodes, 8);
    for (int i = 0; i < nodes; ++i) std::fprintf(out.f, "%10d%s", i + 1, (i % 8 == 7 || i == nodes - 1) ? "\n" : "");
    std::fprintf(out.f, "    -1\n");
    if (std::ferror(out.f) != 0) return false;
  }
  File out(path);
  if (out.f == nullptr) return false;
  for (int n = 0; n < functions; ++n) {
    std::fprintf(out.f, "    -1\n    58\n%-80s\n%-80s\n%-80s\n%-80s\n%-80s\n", "Bench FRF", "NONE", "01-Jan-24 00:00:00",
                 "NONE", "NONE");
    std::fprintf(out.f, "%5d%10d%5d%10d %-10s%10d%4d %-10s%10d%4d\n", 4, n + 1, 1, 0, "NONE", n / 3 + 1, n % 3 + 1,
                 "NONE", 1, 3);
    std::fprintf(out.f, "%10d%10d%10d%13.5E%13.5E%13.5E\n", 5, lines, 1, 0.0, 0.25, 0.0);
    std::fprintf(out.f, "%10d%5d%5d%5d %-20s %-20s\n", 18, 0, 0, 0, "Frequency", "Hz");
    std::fprintf(out.f, "%10d%5d%5d%5d %-20s %-20s\n", 12, 1, 0, 0, "Acceleration", "m/s^2");
    std::fprintf(out.f, "%10d%5d%5d%5d %-20s %-20s\n", 13, 0, 1, 0, "Force", "N");
    std::fprintf(out.f, "%10d%5d%5d%5d %-20s %-20s\n", 0, 0, 0, 0, "NONE", "NONE");
    const double scale = std::pow(10.0, -(n % 7));
    for (int k = 0; k < lines; ++k) {
      const double f = 0.25 * k;
      double re = 0.0, im = 0.0;
      for (const double fr : {37.0, 121.0, 288.0, 402.0}) {
        const double a = fr * fr - f * f, b = 0.04 * fr * f, d = a * a + b * b;
        re += scale * (1.0 + 0.1 * (n % 5)) * a / d * 1e3;
        im -= scale * (1.0 + 0.1 * (n % 5)) * b / d * 1e3;
      }
      std::fprintf(out.f, "%13.5E%13.5E", re, im);
      if (k % 3 == 2 || k == lines - 1) std::fputc('\n', out.f);
    }
    std::fprintf(out.f, "    -1\n");
  }
  return std::ferror(out.f) == 0;
}

// ---- the baseline: one `wc -w` pass ----------------------------------------

// Runs `wc -w path` (output discarded) and returns the CPU time it took, in
// seconds (user and system, from the children's resource usage).
double WcSeconds(const std::string& path) {
  struct rusage before, after;
  getrusage(RUSAGE_CHILDREN, &before);
  std::vector<char*> args = {const_cast<char*>("wc"), const_cast<char*>("-w"), const_cast<char*>(path.c_str()),
                             nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int r = posix_spawnp(&pid, "wc", &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return -1.0;
  waitpid(pid, nullptr, 0);
  getrusage(RUSAGE_CHILDREN, &after);
  auto seconds = [](const struct timeval& t) { return double(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
}

void Wc(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    const double s = WcSeconds(path);
    if (s < 0) state.SkipWithError("cannot run wc");
    state.SetIterationTime(s > 0 ? s : 1e-9);
  }
}

// ---- progress lines into a drained pipe ------------------------------------

class DrainedStdout {
 public:
  DrainedStdout() {
    std::cout.flush();
    std::fflush(stdout);
    int p[2];
    if (pipe(p) != 0) return;
    saved_ = dup(1);
    dup2(p[1], 1);
    close(p[1]);
    readFd_ = p[0];
    drain_ = std::thread([fd = readFd_] {
      char b[1 << 16];
      while (read(fd, b, sizeof b) > 0) {
      }
    });
  }
  ~DrainedStdout() {
    std::cout.flush();
    std::fflush(stdout);
    if (saved_ >= 0) {
      dup2(saved_, 1);
      close(saved_);
    }
    if (drain_.joinable()) drain_.join();
    if (readFd_ >= 0) close(readFd_);
  }

 private:
  int saved_ = -1, readFd_ = -1;
  std::thread drain_;
};

// ---- benchmarks ------------------------------------------------------------

const char* kReal = "modes.unv";
// Every compared benchmark runs this many times; each side of a ratio is its
// fastest repetition.
constexpr int kRepetitions = 7;
const char* kComplex = "modes_complex.unv";

void BM_WcUnv(benchmark::State& state, const char* name) { Wc(state, PathOf(name)); }

void BM_OpenAndModes2To10(benchmark::State& state, const char* name) {
  const std::string path = PathOf(name);
  DrainedStdout drained;
  for (auto _ : state) {
    int status = -1;
    def_uff scene(path.c_str(), path.c_str(), status);
    if (status != 0) state.SkipWithError("the model did not open");
    for (int m = 2; m <= 10; ++m)
      if (scene.LoadMode(m) != 0) state.SkipWithError("a mode did not load");
  }
}

// Where mode k's dataset starts and the next begins (the end of the file for the last).
std::pair<long long, long long> ModeBytes(def_uff& s, int k) {
  const long long from = s.modeOffsets[static_cast<std::size_t>(k - 1)].offset;
  long long to = -1;
  if (static_cast<std::size_t>(k) < s.modeOffsets.size()) to = s.modeOffsets[static_cast<std::size_t>(k)].offset;
  return {from, to};
}

void BM_LoadModeAlone(benchmark::State& state) {
  const std::string path = PathOf(kReal);
  DrainedStdout drained;
  int status = -1;
  def_uff scene(path.c_str(), path.c_str(), status);
  scene.LoadMode(10);  // every mode's offset known
  const int k = static_cast<int>(state.range(0));
  for (auto _ : state)
    if (scene.LoadMode(k) != 0) state.SkipWithError("the mode did not load");
}

// wc -w over a copy of mode k's bytes (made once).
void BM_WcMode(benchmark::State& state) {
  const std::string path = PathOf(kReal);
  const int k = static_cast<int>(state.range(0));
  const std::string copy = PathOf("mode" + std::to_string(k) + ".txt");
  {
    std::pair<long long, long long> bytes;
    {
      DrainedStdout drained;
      int status = -1;
      def_uff scene(path.c_str(), path.c_str(), status);
      scene.LoadMode(10);
      bytes = ModeBytes(scene, k);
    }
    FILE* in = std::fopen(path.c_str(), "rb");
    File out(copy);
    if (in == nullptr || out.f == nullptr) {
      if (in != nullptr) std::fclose(in);
      state.SkipWithError("cannot copy the mode");
      return;
    }
    std::fseek(in, static_cast<long>(bytes.first), SEEK_SET);
    std::vector<char> b(1 << 16);
    long long left = bytes.second < 0 ? -1 : bytes.second - bytes.first;
    for (;;) {
      std::size_t want = b.size();
      if (left >= 0 && static_cast<long long>(want) > left) want = static_cast<std::size_t>(left);
      const std::size_t n = want == 0 ? 0 : std::fread(b.data(), 1, want, in);
      if (n == 0) break;
      std::fwrite(b.data(), 1, n, out.f);
      if (left >= 0) left -= static_cast<long long>(n);
    }
    std::fclose(in);
  }
  Wc(state, copy);
  std::remove(copy.c_str());
}

constexpr int kFunctions = 1000, kFunctionLines = 2000;
const char* kFunctionFile = "functions.unv";
const char* kFunctionGeometry = "functions_geometry.unv";

void BM_WcFunctions(benchmark::State& state) { Wc(state, PathOf(kFunctionFile)); }

void BM_ReadFunctions(benchmark::State& state) {
  const std::string path = PathOf(kFunctionFile);
  DrainedStdout drained;
  for (auto _ : state) {
    UffFunctionFile file;
    if (ReadUffFunctions(path.c_str(), file) != UFF_FUNCTIONS_READ || file.functions.size() != kFunctions)
      state.SkipWithError("the functions were not read");
  }
}

void BM_OpenFunctions(benchmark::State& state) {
  const std::string geometry = PathOf(kFunctionGeometry), path = PathOf(kFunctionFile);
  DrainedStdout drained;
  for (auto _ : state) {
    int status = -1;
    def_ufffun scene(geometry.c_str(), path.c_str(), status);
    if (status != FUN_OK || scene.Set(UffFunctionKind::Frequency).channels.size() != kFunctions)
      state.SkipWithError("the functions did not open");
  }
}

// The shape at another line (as an arrow key asks), and the sum and its
// peaks made again (as "show as displacement" asks).
void BM_ChangeLine(benchmark::State& state) {
  DrainedStdout drained;
  int status = -1;
  def_ufffun scene(PathOf(kFunctionGeometry).c_str(), PathOf(kFunctionFile).c_str(), status);
  int k = 0;
  for (auto _ : state) {
    if (scene.ShowLine(k) != MODE_LOADED) state.SkipWithError("no such line");
    k = (k + 37) % kFunctionLines;
  }
}

void BM_SumAndPeaks(benchmark::State& state) {
  DrainedStdout drained;
  int status = -1;
  def_ufffun scene(PathOf(kFunctionGeometry).c_str(), PathOf(kFunctionFile).c_str(), status);
  bool displacement = false;
  for (auto _ : state) {
    displacement = !displacement;
    scene.SetAsDisplacement(displacement);
    benchmark::DoNotOptimize(scene.Peaks().size());
  }
}

constexpr int kAnimNodes = 10000, kAnimImages = 1000;

void BM_OpenVolVan(benchmark::State& state) {
  const std::string vol = PathOf("anim.vol");
  for (auto _ : state) {
    int status = -1;
    def_volvan scene(vol.c_str(), status);
    if (status != 1 || scene.nbrImages != kAnimImages) state.SkipWithError("the animation did not open");
  }
}

void BM_WcVan(benchmark::State& state) { Wc(state, PathOf("anim.van")); }

void BM_PreviousFrameAt1000(benchmark::State& state) {
  int status = -1;
  def_volvan scene(PathOf("anim.vol").c_str(), status);
  scene.LoadImage(1000);
  for (auto _ : state) {
    scene.LoadImage(scene.curImage - 1);  // Previous Frame
    state.PauseTiming();
    scene.Next();
    state.ResumeTiming();
  }
}

void BM_NextFrameAt1000(benchmark::State& state) {
  int status = -1;
  def_volvan scene(PathOf("anim.vol").c_str(), status);
  scene.LoadImage(999);
  for (auto _ : state) {
    scene.Next();
    state.PauseTiming();
    scene.LoadImage(999);
    state.ResumeTiming();
  }
}

// Peak resident memory of a fresh process that opens `vol` and steps once.
long PeakMemoryKb(const std::string& vol) {
  std::vector<char*> args = {const_cast<char*>(gSelf.c_str()), const_cast<char*>("--peak-memory-of"),
                             const_cast<char*>(vol.c_str()), nullptr};
  int p[2];
  if (pipe(p) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, p[1], 1);
  pid_t pid = -1;
  const int r = posix_spawn(&pid, gSelf.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(p[1]);
  char text[64] = {0};
  if (r == 0) {
    const ssize_t n = read(p[0], text, sizeof text - 1);
    (void)n;
    waitpid(pid, nullptr, 0);
  }
  close(p[0]);
  return std::atol(text);
}

int PeakMemoryChild(const char* vol) {
  int status = -1;
  {
    def_volvan scene(vol, status);
    scene.LoadImage(scene.nbrImages);
    scene.LoadImage(1);
  }
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  std::printf("%ld\n", ru.ru_maxrss);
  return status <= 1 ? 0 : 1;
}

// ---- ratios in CPU time, each beside its target -----------------------------

class TargetReporter : public benchmark::ConsoleReporter {
 public:
  TargetReporter() : ConsoleReporter(isatty(1) ? OO_Color : OO_None) {}
  void Add(std::string what, std::string baseline, double target) {
    pairs_.push_back({std::move(what), std::move(baseline), target});
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        // wc runs in a child: its CPU time is what the run reports as its
        // (manual) time.
      {
        std::string name = run.benchmark_name();
        const std::string manual = "/manual_time";
        const bool child = name.size() > manual.size() &&
                           name.compare(name.size() - manual.size(), manual.size(), manual) == 0;
        if (child) name.resize(name.size() - manual.size());
        // "/repeats:N" names every repetition of one benchmark.
        const std::size_t repeats = name.find("/repeats:");
        if (repeats != std::string::npos) name.resize(repeats);
        // The fastest repetition on both sides: the run least disturbed by
        // the other work of a shared machine.
        const double t = (child ? run.real_accumulated_time : run.cpu_accumulated_time) /
                         static_cast<double>(run.iterations);
        const auto it = cpu_.find(name);
        if (it == cpu_.end() || t < it->second) cpu_[name] = t;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\nRatios of CPU time per iteration, the fastest of " << kRepetitions
        << " repetitions on each side (same run, same input on both sides):\n";
    for (const auto& p : pairs_) {
      const auto a = cpu_.find(p.what), b = cpu_.find(p.baseline);
      if (a == cpu_.end() || b == cpu_.end() || b->second <= 0) continue;
      Line(p.what + " / " + p.baseline, a->second / b->second, p.target);
    }
    for (const auto& p : against_) {
      const auto a = cpu_.find(p.what);
      if (a == cpu_.end()) continue;
      Line(p.what + " / " + p.baseline, a->second / p.seconds, p.target);
    }
  }
  // A benchmark's CPU time per iteration against a time of its own.
  void AddAgainst(std::string what, std::string baseline, double seconds, double target) {
    against_.push_back({std::move(what), std::move(baseline), seconds, target});
  }
  void Line(const std::string& what, double ratio, double target) {
    char line[512];
    std::snprintf(line, sizeof line, "  %-70s = %7.2f   target <= %4.2f  %s\n", what.c_str(), ratio, target,
                  ratio <= target ? "holds" : "MISSED");
    GetOutputStream() << line;
  }

 private:
  struct Pair {
    std::string what, baseline;
    double target;
  };
  std::vector<Pair> pairs_;
  struct Against {
    std::string what, baseline;
    double seconds, target;
  };
  std::vector<Against> against_;
  std::map<std::string, double> cpu_;
};

bool MakeInputs() {
  char tmpl[] = "/tmp/oscivista-open-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return false;
  gDir = tmpl;
  // Nothing named *.cfg is written: the readers then apply no view file and
  // need no GL context.
  return WriteUnv(PathOf(kReal), 400, 250, 10, false) && WriteUnv(PathOf(kComplex), 400, 250, 10, true) &&
         WriteVolVan(PathOf("anim"), kAnimNodes, kAnimImages) && WriteVolVan(PathOf("short"), 100, 1000) &&
         WriteVolVan(PathOf("long"), 100, 100000) &&
         WriteFunctions(PathOf(kFunctionGeometry), PathOf(kFunctionFile), kFunctions, kFunctionLines);
}

void RemoveInputs() {
  for (const char* n : {"modes.unv", "modes_complex.unv", "anim.vol", "anim.van", "short.vol", "short.van",
                        "long.vol", "long.van", kFunctionFile, kFunctionGeometry})
    std::remove(PathOf(n).c_str());
  rmdir(gDir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--peak-memory-of") == 0) return PeakMemoryChild(argv[2]);
  gSelf = argv[0];
  // Repetitions of the benchmarks run interleaved in random order, so that
  // both sides of a ratio meet the same spells of load on a shared machine
  // (a flag given on the command line still wins).
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  argc = count;
  argv = args.data();
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::fprintf(stderr, "open_model_bench: writing the inputs (about 650 MB in /tmp)...\n");
  if (!MakeInputs()) {
    std::fprintf(stderr, "open_model_bench: cannot write the inputs in /tmp\n");
    RemoveInputs();
    return 1;
  }
  // Every benchmark of a ratio is registered with the same repetitions.
  auto add = [](benchmark::internal::Benchmark* b, bool child) {
    if (child) b->UseManualTime();
    b->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
  };
  add(benchmark::RegisterBenchmark("WcUnv/real", BM_WcUnv, kReal), true);
  add(benchmark::RegisterBenchmark("OpenAndModes2To10/real", BM_OpenAndModes2To10, kReal), false);
  add(benchmark::RegisterBenchmark("WcUnv/complex", BM_WcUnv, kComplex), true);
  add(benchmark::RegisterBenchmark("OpenAndModes2To10/complex", BM_OpenAndModes2To10, kComplex), false);
  add(benchmark::RegisterBenchmark("LoadModeAlone", BM_LoadModeAlone)->Arg(2)->Arg(10), false);
  add(benchmark::RegisterBenchmark("WcMode", BM_WcMode)->Arg(2)->Arg(10), true);
  add(benchmark::RegisterBenchmark("OpenVolVan", BM_OpenVolVan), false);
  add(benchmark::RegisterBenchmark("WcVan", BM_WcVan), true);
  add(benchmark::RegisterBenchmark("PreviousFrameAt1000", BM_PreviousFrameAt1000), false);
  add(benchmark::RegisterBenchmark("NextFrameAt1000", BM_NextFrameAt1000), false);
  add(benchmark::RegisterBenchmark("WcFunctions", BM_WcFunctions), true);
  add(benchmark::RegisterBenchmark("ReadFunctions", BM_ReadFunctions), false);
  add(benchmark::RegisterBenchmark("OpenFunctions", BM_OpenFunctions), false);
  add(benchmark::RegisterBenchmark("ChangeLine", BM_ChangeLine), false);
  add(benchmark::RegisterBenchmark("SumAndPeaks", BM_SumAndPeaks), false);

  TargetReporter reporter;
  reporter.Add("OpenAndModes2To10/real", "WcUnv/real", 2.0);
  reporter.Add("OpenAndModes2To10/complex", "WcUnv/complex", 2.0);
  reporter.Add("LoadModeAlone/2", "WcMode/2", 2.0);
  reporter.Add("LoadModeAlone/10", "WcMode/10", 2.0);
  reporter.Add("PreviousFrameAt1000", "NextFrameAt1000", 3.0);
  reporter.Add("OpenVolVan", "WcVan", 1.5);
  reporter.Add("ReadFunctions", "WcFunctions", 2.0);
  reporter.Add("OpenFunctions", "WcFunctions", 2.0);
  reporter.AddAgainst("ChangeLine", "one frame at 60 Hz", 1.0 / 60.0, 1.0);
  reporter.AddAgainst("SumAndPeaks", "one frame at 60 Hz", 1.0 / 60.0, 1.0);
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const long shortKb = PeakMemoryKb(PathOf("short.vol"));
  const long longKb = PeakMemoryKb(PathOf("long.vol"));
  std::printf("\nPeak memory: 100 nodes with 1,000 images %ld kB, with 100,000 images %ld kB\n", shortKb, longKb);
  if (shortKb > 0) reporter.Line("PeakMemory(100,000 images) / PeakMemory(1,000 images)", double(longKb) / shortKb, 1.1);
  benchmark::Shutdown();
  RemoveInputs();
  return 0;
}
