// Files shared by the test programs: writing and reading whole files, a fresh
// scratch folder per test, and the three-node frame with its motion and mode.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ovfiles {

inline void WriteFile(const std::filesystem::path& p, const std::string& content) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An empty folder below `root` named after the running test (parameterised
// names keep their '/' out of the path).
inline std::filesystem::path FreshScratch(const std::filesystem::path& root) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const auto dir = root / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The three-node frame: two edges and one triangular panel.
inline const char* FrameVol() {
  return "Frame with one panel\n"
         "3 nodes\n"
         "P1 0 0 0\n"
         "P2 1 0 0\n"
         "P3 0 1 0\n"
         "2\n"
         "E1 P1 P2 2\n"
         "E2 P2 P3 2\n"
         "1\n"
         "S1 3 P1 P2 P3 4\n";
}

// Its motion: two images, the second lifted by 0.1 along z.
inline const char* FrameVan() {
  return "0 0 0\n1 0 0\n0 1 0\n"
         "0 0 0.1\n1 0 0.1\n0 1 0.1\n";
}

// One mode at 12.5 Hz, damping ratio 0.02: P1 and P2 up 0.1, P3 up 0.2, no
// imaginary part.
inline const char* FrameVmo() {
  return "1 0 12.5 0.02\n"
         "0 0 0.1\n1 0 0.1\n0 1 0.2\n"
         "0 0 0\n1 0 0\n0 1 0\n";
}

}  // namespace ovfiles
