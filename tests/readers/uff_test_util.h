// Helpers of the universal-file tests: scratch files, the files of data/uff,
// captured standard output, and scenes built with what they printed.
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

// The datasets and the five-node model, as every test program writes them.
inline constexpr auto& Node = ovfiles::UffNode;
using ovfiles::Dataset15;
using ovfiles::Dataset55;
using ovfiles::Dataset82;
using ovfiles::FiveNodes;
using ovfiles::RealMode;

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
