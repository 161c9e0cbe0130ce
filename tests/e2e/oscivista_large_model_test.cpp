// End-to-end: a universal model of 100,000 nodes (examples/generate_uff.py
// --large) opened in each program through the File menu: the first frame
// shows the plate, its mode plays, and the program's memory stays bounded.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "e2e_driver.h"
#include "e2e_toolkit.h"
#include "scratch.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const RGB kBlack{0, 0, 0};
enum { kMenuFile = 32000, kOpenUniversal = 103, kStartStop = 107, kLoop = 151, kStatus = 152, kExit = 32108 };

// Kilobytes of a "VmRSS:" or "VmHWM:" line of /proc/PID/status, -1 if absent.
long statusKb(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, key.size(), key) == 0) return std::atol(line.c_str() + key.size());
  return -1;
}

// The process running `exe` in folder `cwd` (the program under test).
pid_t findProgram(const std::string& exe, const std::string& cwd) {
  DIR* d = opendir("/proc");
  if (d == nullptr) return -1;
  pid_t found = -1;
  while (dirent* e = readdir(d)) {
    const pid_t pid = std::atoi(e->d_name);
    if (pid <= 0) continue;
    std::error_code ec;
    const std::string base = std::string("/proc/") + e->d_name;
    if (fs::read_symlink(base + "/exe", ec) == fs::path(exe) && !ec &&
        fs::read_symlink(base + "/cwd", ec) == fs::path(cwd) && !ec)
      found = pid;
  }
  closedir(d);
  return found;
}

class LargeModel : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    const std::string cmd = "python3 " EXAMPLES_DIR "/generate_uff.py --large " + dir + " > /dev/null";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(dir + "/large.unv")) GTEST_SKIP() << "python3 could not write the model";
  }
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }

  // In an open file selector: the row `name`, then OK.
  void pick(int from, const std::string& name, int* closedAt) { e2e::pickFile(*s, from, name, closedAt, dir); }

  ovfiles::ScratchFolder scratch{"osv-large"};
  const std::string dir = fs::canonical(scratch.path()).string();
  std::unique_ptr<Session> s;
};

TEST_P(LargeModel, HundredThousandNodesOpenPlayAndStayInBoundedMemory) {
  const Program& p = GetParam();
  s = std::make_unique<Session>(p.exe, std::vector<std::string>{}, dir);
  Rect canvas;
  ASSERT_NO_FATAL_FAILURE(awaitStart(*s, &canvas));

  int m = s->mark();
  ASSERT_NO_FATAL_FAILURE(chooseMenu(*s, kMenuFile, kOpenUniversal));
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(pick(m, "large.unv", &at));
  // "Now choose the uff modal file"
  ASSERT_GE(s->waitItem("ready", "dialog", at), 0);
  m = s->mark();
  s->click(s->find("item", "ok")->r);
  at = s->waitItem("closed", "Notice", m);
  ASSERT_GE(at, 0);
  ASSERT_NO_FATAL_FAILURE(pick(at, "large.unv", &at));
  const int status = s->waitString(kStatus, at, 120000);
  ASSERT_GE(status, 0) << "the model never opened";
  EXPECT_EQ(s->item(status).text.compare(0, 14, "Modal - Freq(H"), 0) << s->item(status).text;

  // The plate, framed whole with the marker, covers a good part of the canvas
  // once drawn (about a ninth, seen at the start view).
  Shot opened;
  ASSERT_TRUE(s->waitPixels(canvas, [&](const Shot& sh) {
    opened = sh;
    return sh.countNot(Rect{0, 0, sh.width(), sh.height()}, kBlack) > sh.width() * sh.height() / 15;
  }, 60000)) << "the model was not drawn";
  opened.savePng(captureDir(p) + "/large-model-opened.png");
  s->capture(Rect{0, 0, 700, 550}).savePng(captureDir(p) + "/large-model-window.png");

  // Playing moves the plate.
  s->click(s->find("control", std::to_string(kLoop))->r);
  s->click(s->find("control", std::to_string(kStartStop))->r);
  Shot moved;
  EXPECT_TRUE(s->waitPixels(canvas, [&](const Shot& sh) {
    moved = sh;
    int n = 0;
    for (int y = 0; y < sh.height(); ++y)
      for (int x = 0; x < sh.width(); ++x) n += sh.at(x, y) != opened.at(x, y);
    return n > 500;
  }, 30000)) << "the mode does not play";
  moved.savePng(captureDir(p) + "/large-model-playing.png");

  const pid_t pid = findProgram(p.exe, dir);
  ASSERT_GT(pid, 0);
  const long rss = statusKb(pid, "VmRSS:"), peak = statusKb(pid, "VmHWM:");
  RecordProperty("rss_kb", static_cast<int>(rss));
  RecordProperty("peak_rss_kb", static_cast<int>(peak));
  std::printf("%s with 100,000 nodes: resident %ld kB, peak %ld kB\n", p.name, rss, peak);
  EXPECT_GT(rss, 0);
  // Under 200 MB with the model open, and never above it on the way (533 MB
  // before the fast drawing; about 145 MB now, of which some 90 MB is the
  // program with its GL and toolkit libraries before any model).
  EXPECT_LT(rss, 200L * 1024) << "resident memory";
  EXPECT_LT(peak, 200L * 1024) << "peak resident memory";
  s->click(s->find("control", std::to_string(kStartStop))->r);
  // The whole window once the animation has stopped: bars and status painted.
  const Rect statusBar = s->find("control", std::to_string(kStatus))->r;
  EXPECT_TRUE(s->waitPixels(statusBar, [](const Shot& sh) {
    return sh.countNot(Rect{0, 0, sh.width(), sh.height()}, sh.at(0, sh.height() / 2)) > 20;
  }, 20000)) << "the status bar was never painted";
  s->capture(Rect{0, 0, 700, 550}).savePng(captureDir(p) + "/large-model-window-stopped.png");

  const Item* fileMenu = s->find("menu", std::to_string(kMenuFile));
  m = s->mark();
  s->click(fileMenu->r);
  ASSERT_GE(s->waitItem("ready", "menu", m), 0);
  const Item* exitEntry = s->find("entry", std::to_string(kExit));
  s->move(exitEntry->r.cx(), exitEntry->r.cy() - 1);
  s->click(exitEntry->r);
  EXPECT_EQ(s->waitExit(30000), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, LargeModel, ::testing::ValuesIn(programs()), ProgramName());

}  // namespace
