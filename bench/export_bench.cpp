// Exporting one period of a building mode to an animated GIF against
// drawing the same frames offscreen: reading the frames back, choosing their
// colours and encoding them should add at most half the drawing's work
// (ratio <= 1.5); the reading back alone is shown beside it. Both sides draw
// the same 700 x 409 frames of examples/building.vol, mode 1; CPU time of the
// whole process (Mesa draws on threads of its own).
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "export/frames.h"
#include "export/gif_file.h"
#include "export/offscreen_gl.h"
#include "readers/volume.h"
#include "scene/marker.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"
#include "view/navigation.h"

namespace {

constexpr int kWidth = 700;
constexpr int kHeight = 409;

// State the three benchmarks share, built once by Init: the offscreen context, the model with its
// scene list, the image indices of one period, and the path of the GIF written.
struct ExportSetup {
  OffscreenGL* gl = nullptr;
  def_volvmo* model = nullptr;
  std::vector<int> images;
  std::string out;

  // Stops at the first failing step and puts its reason in *why. The context must exist before
  // GLSetupRC and GLResize, and the marker scene is added before the model.
  bool Init(std::string* why) {
    gl = new OffscreenGL(kWidth, kHeight);
    if (!gl->ok()) {
      *why = gl->error();
      return false;
    }
    GLSetupRC();
    s1 = new def_repere();
    Add_Scene(s1);
    GLResize(kWidth, kHeight);
    int status = 0;
    // Only status 0 or 1 goes on; 1 still loads the model but leaves the view to be centred below.
    model = new def_volvmo(OSCIVISTA_EXAMPLES "/building.vol", status);
    if (status > 1) {
      *why = "examples/building.vol and its modes cannot be read";
      return false;
    }
    Add_Scene(model);
    if (status == 1) vue_centre();  // no view file: as the File menu opens it
    // Both the drawing and the export walk this same list, so they draw identical frames; fewer
    // than two images give nothing to animate.
    images = AnimationImages(true, model->GetCurImage(), model->GetNbrImages(), 0);
    if (images.size() < 2) {
      *why = "the mode has no images";
      return false;
    }
    // mkdtemp fills in the X's of the template in place, so the folder name is read from dir
    // afterwards.
    char dir[] = "/tmp/oscivista-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
      *why = "no temporary folder";
      return false;
    }
    out = std::string(dir) + "/mode.gif";
    return true;
  }
};

ExportSetup* Setup(benchmark::State& state) {
  // Static, so the first benchmark to run pays for the setup and the others reuse it.
  static ExportSetup* setup = nullptr;
  static std::string why;
  if (setup == nullptr && why.empty()) {
    auto* s = new ExportSetup;  // kept for the whole run
    if (s->Init(&why)) setup = s;
    // Covers an Init failure that left no reason, so why is never empty after a failure and setup
    // is never tried again.
    if (why.empty() && setup == nullptr) why = "offscreen GL context not available";
  }
  if (setup == nullptr) state.SkipWithError(why.c_str());
  return setup;
}

// One iteration draws every image of the period; glFinish makes each frame's work complete inside
// the timed loop.
void BM_DrawPeriod(benchmark::State& state) {
  ExportSetup* s = Setup(state);
  if (s == nullptr) return;
  for (auto _ : state) {
    for (int k : s->images) {
      s->model->LoadImage(k);
      GLRenderScene();
      glFinish();
    }
  }
  state.counters["frames"] = static_cast<double>(s->images.size());
}
BENCHMARK(BM_DrawPeriod)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ExportPeriodToGif(benchmark::State& state) {
  ExportSetup* s = Setup(state);
  if (s == nullptr) return;
  // Holds the size of the file from the last iteration, reported once after the loop.
  long bytes = 0;
  for (auto _ : state) {
    // A fresh writer each iteration writes the whole file again. The && chain stops at the first
    // failing step, whose message is left in why.
    GifWriter gif;
    std::string why;
    bool ok = gif.Open(s->out, kWidth, kHeight, why) &&
              RecordFrames(*s->model, s->images, kWidth, kHeight,
                           [&](const Picture& p) { return gif.AddFrame(p, 4, why); }) &&
              gif.Close(why);
    if (!ok) {
      state.SkipWithError(("export failed: " + why).c_str());
      return;
    }
    // If the file cannot be opened, bytes keeps the previous iteration's value.
    if (FILE* f = std::fopen(s->out.c_str(), "rb")) {
      std::fseek(f, 0, SEEK_END);
      bytes = std::ftell(f);
      std::fclose(f);
    }
  }
  state.counters["frames"] = static_cast<double>(s->images.size());
  state.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_ExportPeriodToGif)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The frames read back and handed on, no file written.
void BM_ReadPeriod(benchmark::State& state) {
  ExportSetup* s = Setup(state);
  if (s == nullptr) return;
  long frames = 0;
  for (auto _ : state) {
    // The callback only counts frames and always accepts them, so the cost is just the drawing and
    // reading back.
    if (!RecordFrames(*s->model, s->images, kWidth, kHeight, [&](const Picture&) { return ++frames > 0; })) {
      state.SkipWithError("a frame could not be read back");
      return;
    }
  }
  state.counters["frames"] = static_cast<double>(s->images.size());
}
BENCHMARK(BM_ReadPeriod)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Prints, after the runs, the export's CPU time over the drawing's beside its target.
class ExportRatioReporter : public benchmark::ConsoleReporter {
 public:
  ExportRatioReporter() : ConsoleReporter(isatty(1) ? OO_Color : OO_None) {}
  // Keyed by function name alone, so a benchmark registered with several arguments keeps only its
  // last run; only iteration runs with at least one iteration are kept.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        cpu_[run.run_name.function_name] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        real_[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const char* a = "BM_ExportPeriodToGif";
    const char* b = "BM_DrawPeriod";
    const char* c = "BM_ReadPeriod";
    // Printed only when both were measured and the divisors are positive; for example, 300 ms of
    // export over 240 ms of drawing gives 1.25, met.
    if (cpu_.count(a) && cpu_.count(b) && cpu_[b] > 0 && real_[b] > 0) {
      const double r = cpu_[a] / cpu_[b];
      char line[256];
      std::snprintf(line, sizeof line,
                    "\nRatio (same run): %s / %s = %.2f CPU time (target <= 1.50) %s, %.2f real time\n", a, b, r,
                    r <= 1.5 ? "met" : "MISSED", real_[a] / real_[b]);
      GetOutputStream() << line;
    }
    if (cpu_.count(c) && cpu_.count(b) && cpu_[b] > 0 && real_[b] > 0) {
      char line[256];
      std::snprintf(line, sizeof line, "                  %s / %s = %.2f CPU time (for information), %.2f real time\n",
                    c, b, cpu_[c] / cpu_[b], real_[c] / real_[b]);
      GetOutputStream() << line;
    }
  }

 private:
  std::map<std::string, double> cpu_, real_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ExportRatioReporter reporter;
  // The custom reporter prints the usual table first and then the ratios, from Finalize.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
