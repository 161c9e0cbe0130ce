// Fixture shared by the reader tests: an offscreen GL context (reading a
// view configuration redraws), a scratch folder per test, and a process-wide
// locale whose decimal separator is a comma, so every reader is shown to read
// and write numbers with a period whatever the user's locale.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <locale>
#include <string>

#include "model_text.h"
#include "offscreen_gl.h"
#include "scratch.h"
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

// Files and the three-node frame, as in the other test programs.
using ovfiles::FrameVan;
using ovfiles::FrameVmo;
using ovfiles::FrameVol;
using ovfiles::ReadFile;
using ovfiles::WriteFile;

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ovfiles::TestScratch().path();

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
