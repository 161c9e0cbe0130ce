// Helpers of the universal-file tests: scratch files, captured standard
// output, and builders for the datasets the readers take.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "readers/uff.h"
#include "readers/uff_text.h"

namespace uff_test {

// A scratch folder per test (tests run in processes of their own).
inline std::filesystem::path ScratchDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  auto dir = std::filesystem::path(UFF_SCRATCH) / name;
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string Put(const std::string& name, const std::string& content) {
  auto p = ScratchDir() / name;
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
  return p.string();
}

inline std::string Fixture(const std::string& name) { return std::string(UFF_TEST_DATA) + "/" + name; }

// Node line as analysis tools write it.
inline std::string Node(int label, double x, double y, double z) {
  char line[128];
  std::snprintf(line, sizeof line, "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", label, 0, 0, 11, x, y, z);
  return line;
}

inline std::string Dataset15(const std::string& nodeLines) { return "    -1\n    15\n" + nodeLines + "    -1\n"; }

// Nodes labelled 1 to 5 along x, and a sixth off the line.
inline std::string FiveNodes() {
  return Dataset15(Node(1, 0, 0, 0) + Node(2, 1, 0, 0) + Node(3, 2, 0, 0) + Node(4, 3, 0, 0) +
                   Node(5, 4, 0, 0));
}

inline std::string Dataset82(const std::string& n, const std::string& entries) {
  return "    -1\n    82\n         1 " + n + "         8\nTrace line\n" + entries + "\n    -1\n";
}

inline std::string Dataset55(const std::string& record6, const std::string& record8,
                             const std::string& nodeRecords) {
  return "    -1\n    55\nrecord 1\nrecord 2\nrecord 3\nrecord 4\nrecord 5\n" + record6 + "\n" +
         "         2         4         1         1\n" + record8 + "\n" + nodeRecords + "    -1\n";
}

// A real mode of the five nodes: node i moves by 0.1 * i along z.
inline std::string RealMode(const std::string& record8 = "1.25E+01 1.0 2.0E-02 0.0") {
  std::string records;
  for (int i = 1; i <= 5; ++i)
    records += std::to_string(i) + "\n0.0 0.0 " + std::to_string(0.1 * i) + "\n";
  return Dataset55("1 2 2 8 2 3", record8, records);
}

// Runs f with standard output captured; returns what it printed.
template <typename F>
std::string Captured(F f) {
  ::testing::internal::CaptureStdout();
  f();
  return ::testing::internal::GetCapturedStdout();
}

// A scene built from files, its status and everything it printed.
struct Built {
  def_uff* scene = nullptr;
  int status = -1;
  std::string out;
  ~Built() { delete scene; }
};

inline void Build(Built& b, const std::string& geometry, const std::string& modal) {
  b.out = Captured([&] { b.scene = new def_uff(geometry.c_str(), modal.c_str(), b.status); });
}

}  // namespace uff_test
