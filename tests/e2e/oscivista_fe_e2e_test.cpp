// End-to-end: universal files as FE solvers and modal test systems write
// them (nodes of 2411, elements of 2412, modes of 2414 or 55, local coordinate
// systems), opened in both programs through File / "Open modal analysis
// (universal)" with the same file chosen twice, their modes animated and
// captured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "e2e_driver.h"
#include "e2e_toolkit.h"
#include "scratch.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const RGB kBlack{0, 0, 0};

enum {
  kMenuFile = 32000, kMenuOptions = 32005, kOpenUniversal = 103, kExit = 32108, kLoadMode = 145,
  kStartStop = 107, kLoop = 151, kStatus = 152,
};

// Distinct colours among the lit pixels (shaded faces give many).
int colours(const Shot& sh) {
  std::map<int, int> seen;
  for (int y = 0; y < sh.height(); ++y)
    for (int x = 0; x < sh.width(); ++x) {
      RGB p = sh.at(x, y);
      if (p != kBlack) ++seen[(p.r << 16) | (p.g << 8) | p.b];
    }
  return static_cast<int>(seen.size());
}

class FeModels : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(EXAMPLES_DIR) / "fe" / "bracket.unv", fs::path(dir) / "bracket.unv");
    fs::copy_file(fs::path(UFF_FIXTURES_DIR) / "modal_test.unv", fs::path(dir) / "modal_test.unv");
    // Commands and state traced (-vDebug 0x0422): sync() and frameAfter() below.
    s = std::make_unique<Session>(GetParam().exe, std::vector<std::string>{"-vDebug", "0x0422"}, dir);
    ASSERT_NO_FATAL_FAILURE(awaitStart(*s, &canvas));
  }
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }

  Rect control(int id) { return e2e::control(*s, id); }

  void chooseMenu(int titleId, int entryId) { e2e::chooseMenu(*s, titleId, entryId); }

  // In the selector that opens after `from`: the row `name`, then OK.
  void pickFile(int from, const std::string& name, int* closedAt) {
    e2e::pickFile(*s, from, name, closedAt, fs::canonical(dir).string());
  }

  // File / "Open modal analysis (universal)", `name` as geometry and as
  // modal file; returns the status-bar text it leads to. `openedAt`: the
  // raw line of the second selection's "closed" line.
  std::string openTwice(const std::string& name) {
    int m = s->mark();
    chooseMenu(kMenuFile, kOpenUniversal);
    int at = 0;
    pickFile(m, name, &at);
    if (HasFatalFailure()) return "";
    int d = s->waitItem("ready", "dialog", at);
    EXPECT_GE(d, 0) << "no notice between the selections";
    if (d < 0) return "";
    EXPECT_EQ(s->find("dialog")->text, "Notice");
    m = s->mark();
    s->click(s->find("item", "ok")->r);
    EXPECT_GE(s->waitItem("closed", "Notice", m), 0);
    pickFile(m, name, &at);
    if (HasFatalFailure()) return "";
    openedAt = lineOf(*s, at);
    int i = s->waitString(kStatus, at);
    EXPECT_GE(i, 0) << "the status bar was not set";
    // No notice follows a complete opening.
    expectNoDialog(*s, at, kLoop);
    return i >= 0 ? s->item(i).text : "";
  }

  Shot changed(const Shot& from) {
    Shot got;
    bool ok = s->waitPixels(canvas, [&](const Shot& sh) {
      got = sh;
      return differing(sh, from) > 50;
    }, 8000);
    EXPECT_TRUE(ok) << "the picture did not change";
    return got;
  }
  void save(const Shot& shot, const std::string& name) {
    shot.savePng(captureDir(GetParam()) + "/" + name + ".png");
  }

  // Plays the loaded mode until two further pictures were shown, captures
  // them, and stops.
  void play(const Shot& shown, const std::string& name) {
    s->click(control(kLoop));
    s->click(control(kStartStop));
    Shot a = changed(shown);
    Shot b = changed(a);
    save(a, name + "-play1");
    save(b, name + "-play2");
    s->click(control(kStartStop));
    s->click(control(kLoop));
  }

  void expectModal(const std::string& status, float frequency, float dampingPercent) {
    float f = 0, d = 0;
    ASSERT_EQ(std::sscanf(status.c_str(), "Modal - Freq(Hz)=%f Damp(%%)=%f", &f, &d), 2) << status;
    EXPECT_NEAR(f, frequency, 0.001);
    EXPECT_NEAR(d, dampingPercent, 0.001);
  }

  ovfiles::ScratchFolder scratch{"osv-fe"};
  const std::string dir = scratch.path();
  std::unique_ptr<Session> s;
  Rect canvas;
  int openedAt = -1;
};

// The FE example: a bracket of shell and solid elements with six modes in
// dataset 2414; then a modal test export (2411 nodes in local systems, a
// trace line, complex modes in 55) in its place.
TEST_P(FeModels, BracketAndModalTestExportAnimateTheirModes) {
  std::string status = openTwice("bracket.unv");
  ASSERT_FALSE(HasFatalFailure());
  expectModal(status, 38.2f, 1.2f);
  Shot bracket = frameAfter(*s, canvas, openedAt, "opening bracket.unv");
  save(bracket, "bracket-mode1");
  // A meshed part: it fills a fair part of the canvas, in many shades.
  EXPECT_GT(lit(bracket), canvas.w * canvas.h / 8);
  EXPECT_GT(colours(bracket), 20);
  play(bracket, "bracket-mode1");

  int m = s->mark();
  chooseMenu(kMenuOptions, kLoadMode);
  ASSERT_GE(s->waitItem("ready", "dialog", m), 0) << "no reply box";
  Rect field = s->find("item", "field")->r;
  s->move(field.cx(), field.cy());
  s->type("3");
  m = s->mark();
  s->click(s->find("item", "ok")->r);
  int c = s->waitItem("closed", "Reply", m);
  ASSERT_GE(c, 0);
  int i = s->waitString(kStatus, c);
  ASSERT_GE(i, 0);
  expectModal(s->item(i).text, 97.0f, 1.0f);
  Shot mode3 = frameAfter(*s, canvas, lineOf(*s, c), "loading mode 3");
  save(mode3, "bracket-mode3");
  play(mode3, "bracket-mode3");

  status = openTwice("modal_test.unv");
  ASSERT_FALSE(HasFatalFailure());
  expectModal(status, 15.9227f, 2.99865f);
  Shot test = frameAfter(*s, canvas, openedAt, "opening modal_test.unv");
  save(test, "modal-test-mode1");
  EXPECT_GT(lit(test), 200);
  play(test, "modal-test-mode1");

  chooseMenu(kMenuFile, kExit);
  EXPECT_EQ(s->waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, FeModels, ::testing::ValuesIn(programs()), ProgramName());

}  // namespace
