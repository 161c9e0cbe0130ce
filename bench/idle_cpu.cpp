// Measures the CPU time the real programs take over 5 s: idle with no model,
// idle with the building open and stopped, and playing it; each idle figure
// printed beside its target (2 % of one core), and the Motif program's
// playing cost against the Athena program's (target 1.3). Playing at the
// clock's fastest, each program draws as many frames as it gets CPU for: its
// share of a core follows the machine's load, its CPU a frame does not, and
// that is the ratio held to the target (the share's ratio printed beside).
// Runs each program under its own Xvfb, driven by real X input; their
// standard error is read all along (a full pipe would stop a program in the
// middle of a frame).
#include <dirent.h>
#include <stdlib.h>  // mkdtemp
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_driver.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

constexpr double kIdleTarget = 2.0;  // percent of one core
constexpr double kPlayingRatioTarget = 1.3;  // Motif / Athena, playing
constexpr int kSeconds = 5;

// CPU ticks (user + system) of a process so far.
long long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return utime + stime;
}

// The child of this process whose name starts with "oscivista".
pid_t programPid() {
  DIR* d = opendir("/proc");
  pid_t found = -1;
  while (dirent* e = d ? readdir(d) : nullptr) {
    pid_t pid = (pid_t)atoi(e->d_name);
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::string name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == getpid() && name.rfind("oscivista", 0) == 0) found = pid;
  }
  if (d) closedir(d);
  return found;
}

struct Measure {
  double percent = 0;  // of one core
  int frames = 0;      // presented meanwhile
};

int framesSoFar(const Session& s) {
  int n = 0;
  for (const std::string& line : s.lines()) n += line.rfind("vlayout frame ", 0) == 0;
  return n;
}

// Over kSeconds, reading the program's output meanwhile.
Measure measureFor(Session& s, pid_t pid) {
  const int frames0 = framesSoFar(s);
  long long t0 = cpuTicks(pid);
  s.waitLine("(a line never printed)", s.lineMark(), kSeconds * 1000);
  long long t1 = cpuTicks(pid);
  Measure m;
  m.percent = 100.0 * double(t1 - t0) / (double(sysconf(_SC_CLK_TCK)) * kSeconds);
  m.frames = framesSoFar(s) - frames0;
  return m;
}

bool menuEntry(Session& s, int titleId, int entryId) {  // false where a test would fail
  const Item* title = s.find("menu", std::to_string(titleId));
  if (!title) return false;
  int m = s.mark();
  s.click(title->r);
  if (s.waitItem("ready", "menu", m) < 0) return false;
  const Item* e = s.find("entry", std::to_string(entryId));
  if (!e) return false;
  s.move(e->r.cx(), e->r.cy() - 1);
  s.click(e->r);
  return true;
}

bool openBuilding(Session& s) {
  int m = s.mark();
  if (!menuEntry(s, 32000, 32101)) return false;
  int d = s.waitItem("ready", "dialog", m);
  if (d < 0) return false;
  int first = d;
  while (first > 0 && s.item(first).kind != "dialog") --first;
  const Item* row = nullptr;
  for (int i = first; i < s.mark(); ++i)
    if (s.item(i).kind == "row" && s.item(i).text == "building.vol") row = &s.item(i);
  if (!row) return false;
  s.click(row->r.cx(), row->r.cy());
  s.click(s.find("item", "ok")->r);
  return s.waitString(152, m) >= 0;
}

bool clickControl(Session& s, int id) {
  const Item* it = s.find("control", std::to_string(id));
  if (!it) return false;
  s.click(it->r);
  return true;
}

// What each program measured playing, for the ratio.
Measure playing[2];

int measure(const char* name, const char* exe, int which) {
  char tmpl[] = "/tmp/osv-idle-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  for (const char* f : {"building.vol", "building.van", "building.cfg"})
    fs::copy_file(fs::path(EXAMPLES_DIR) / f, fs::path(dir) / f);
  int failures = 0;
  {
    Session s(exe, {}, dir);
    if (!s.ok() || s.waitItem("ready", "window") < 0) {
      std::printf("%s: the program did not start\n", name);
      return 1;
    }
    pid_t pid = programPid();
    if (pid <= 0) {
      std::printf("%s: program process not found\n", name);
      return 1;
    }
    usleep(500000);  // start-up finished
    auto report = [&](const char* what, double pct, bool idle) {
      if (idle) {
        bool ok = pct <= kIdleTarget;
        failures += ok ? 0 : 1;
        std::printf("%-7s %-28s %6.2f %% of one core   (target <= %.0f %%) %s\n", name, what, pct, kIdleTarget,
                    ok ? "ok" : "OVER");
      } else {
        std::printf("%-7s %-28s %6.2f %% of one core   (no target: the drawing sets it)\n", name, what, pct);
      }
      std::fflush(stdout);
    };
    report("idle, no model", measureFor(s, pid).percent, true);
    if (!openBuilding(s)) {
      std::printf("%s: could not open the building\n", name);
      return failures + 1;
    }
    usleep(500000);
    report("idle, building stopped", measureFor(s, pid).percent, true);
    clickControl(s, 151);  // LOOP, so it plays for the whole measure
    clickControl(s, 107);  // Start/Stop
    usleep(300000);
    const Measure m = measureFor(s, pid);
    report("playing the building", m.percent, false);
    std::printf("%-7s %-28s %6.1f frames a second, %.2f ms of CPU a frame\n", name, "  its frames", m.frames / double(kSeconds),
                m.frames > 0 ? 10.0 * m.percent * kSeconds / m.frames : 0.0);
    playing[which] = m;
  }
  fs::remove_all(dir);
  return failures;
}

}  // namespace

int main() {
  int failures = measure("athena", OSCIVISTA_EXE, 0);
#ifdef OSCIVISTA_MOTIF_EXE
  failures += measure("motif", OSCIVISTA_MOTIF_EXE, 1);
  if (playing[0].frames > 0 && playing[1].frames > 0 && playing[0].percent > 0) {
    const double ratio = (playing[1].percent / playing[1].frames) / (playing[0].percent / playing[0].frames);
    std::printf("playing, CPU a frame, motif / athena: %.2f   (target <= %.1f) %s   (share of a core: %.2f)\n",
                ratio, kPlayingRatioTarget, ratio <= kPlayingRatioTarget ? "ok" : "OVER",
                playing[1].percent / playing[0].percent);
    failures += ratio <= kPlayingRatioTarget ? 0 : 1;
  }
#endif
  return failures == 0 ? 0 : 1;
}
