// Fixture shared by the reader tests: an offscreen GL context (reading a
// view configuration redraws), a scratch folder per test, and a process-wide
// locale whose decimal separator is a comma, so every reader is shown to read
// and write numbers with a period whatever the user's locale.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <locale>
#include <string>

#include "offscreen_gl.h"
#include "scene/render.h"
#include "view/camera.h"

namespace ovtest {

// Decimal comma and grouping by thousands, as in many European locales.
struct CommaNumpunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

inline std::locale CommaLocale() { return std::locale(std::locale::classic(), new CommaNumpunct); }

inline void WriteFile(const std::filesystem::path& p, const std::string& content) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The three-node frame with one panel.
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

// One mode: P1 and P2 up 0.1, P3 up 0.2, no imaginary part.
inline const char* FrameVmo() {
  return "1 0 12.5 0.02\n"
         "0 0 0.1\n1 0 0.1\n0 1 0.2\n"
         "0 0 0\n1 0 0\n0 1 0\n";
}

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::path(OV_READERS_SCRATCH) / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);

    gl_ = new OffscreenGL(64, 48);
    ASSERT_TRUE(gl_->ok()) << gl_->error();
    GLSetupRC();
    GLResize(64, 48);

    saved_ = std::locale::global(CommaLocale());
  }

  void TearDown() override {
    std::locale::global(saved_);
    delete gl_;
  }

  // Writes `content` to the scratch folder and returns its path.
  std::string Put(const std::string& name, const std::string& content) const {
    const auto p = dir_ / name;
    WriteFile(p, content);
    return p.string();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
  OffscreenGL* gl_ = nullptr;
  std::locale saved_;
};

}  // namespace ovtest
