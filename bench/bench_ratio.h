// A console reporter that also prints, after all benchmarks of a run, the
// time of chosen benchmarks relative to a baseline measured in the same run,
// so that the comparison does not depend on the machine or its load.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own default does.
  RatioReporter() : ConsoleReporter(isatty(1) ? OO_Color : OO_None) {}

  // Prints "<what> / <baseline>" for each pair, when both ran.
  void AddRatio(std::string what, std::string baseline) {
    pairs_.emplace_back(std::move(what), std::move(baseline));
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (seconds > 0.0) perIteration_[run.run_name.function_name] = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const auto& p : pairs_) {
      const auto a = perIteration_.find(p.first);
      const auto b = perIteration_.find(p.second);
      if (a == perIteration_.end() || b == perIteration_.end()) continue;
      if (!header) {
        GetOutputStream() << "\nRatios of real time per iteration (same run):\n";
        header = true;
      }
      char line[256];
      std::snprintf(line, sizeof line, "  %-28s / %-28s = %8.2f\n", p.first.c_str(),
                    p.second.c_str(), a->second / b->second);
      GetOutputStream() << line;
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::map<std::string, double> perIteration_;
};
