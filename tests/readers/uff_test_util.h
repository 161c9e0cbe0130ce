// Helpers of the universal-file tests: scratch files, captured standard
// output, and the five-node model the tests build on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model_text.h"
#include "readers/uff.h"
#include "readers/uff_text.h"
#include "scratch.h"

namespace uff_test {

// The running test's scratch folder.
inline std::filesystem::path ScratchDir() { return ovfiles::TestScratch().path(); }

inline std::string Put(const std::string& name, const std::string& content) {
  return ovfiles::TestScratch().write(name, content);
}

inline std::string Fixture(const std::string& name) { return std::string(UFF_TEST_DATA) + "/" + name; }

// The datasets, as every test program writes them.
inline constexpr auto& Node = ovfiles::UffNode;
using ovfiles::Dataset15;
using ovfiles::Dataset55;
using ovfiles::Dataset82;

// Nodes labelled 1 to 5 along x, and a sixth off the line.
inline std::string FiveNodes() {
  return Dataset15(Node(1, 0, 0, 0) + Node(2, 1, 0, 0) + Node(3, 2, 0, 0) + Node(4, 3, 0, 0) +
                   Node(5, 4, 0, 0));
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
